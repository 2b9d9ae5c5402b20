// Union and difference. Both treat rows as a list: the first relation's rows
// all stay in union (duplicates too), and difference drops every copy of a row
// that the second relation holds. Rows are found through a hash of all their
// cells, so each operator costs expected O(n + m).
#include <iostream>

#include "engine/DBEngine.h"
#include "engine/KeptRows.h"
#include "engine/MemoryLimit.h"
#include "engine/RowIndex.h"
#include "engine/EngineMessages.h"

namespace {
bool unionCompatible(const Relation& first, const Relation& second) {
  const auto& left = first.getAttributes();
  const auto& right = second.getAttributes();
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    if (left[i].getName() != right[i].getName()) return false;
  }
  return true;
}
// The work space of a set operator over `rows` rows: a hash each, slots of
// the index at half load, a row number for the result.
std::size_t workBytes(std::size_t rows) { return rows * (sizeof(std::uint64_t) * 3 + sizeof(std::uint32_t)); }

// First's rows, then second's `newRows`, each column reserved whole first:
// growing it while filling would move it, and the room that second's unused
// rows leave is never touched, so it costs no memory.
Relation unionOf(const Relation& first, const Relation& second, const std::vector<std::uint32_t>& newRows,
                 Workers threads) {
  Relation result(kTempName, first.emptyAttributes());
  std::vector<Attribute>& columns = result.mutableAttributes();
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const CellColumn& firstCells = first.getAttributes()[i].getCells();
    const CellColumn& secondCells = second.getAttributes()[i].getCells();
    columns[i].getCells().reserve(firstCells.size() + newRows.size(),
                                  firstCells.byteCount() + secondCells.byteCount());
    columns[i].getCells().appendColumn(firstCells, threads);
  }
  result.appendRowsOf(second, newRows, threads);
  return result;
}
}  // namespace

Relation DBEngine::setUnion(const Relation& first, const Relation& second) {
  if (!unionCompatible(first, second)) {
    std::cout << msg::kUnionIncompatible;
    return first;
  }
  auto rows = static_cast<std::size_t>(first.getRowCount()) + static_cast<std::size_t>(second.getRowCount());
  if (refuseBeyondMemory(relationBytes(first) + relationBytes(second) + workBytes(rows), *this)) return Relation(kTempName);
  std::vector<std::uint32_t> newRows =
      positionsOfNewRows(RowSequence(first), RowSequence(second), workers());
  Relation result = unionOf(first, second, newRows, workers());
  if (refuseFailedAllocation(result, *this)) return Relation(kTempName);
  return result;
}

Relation DBEngine::setDiff(const Relation& first, const Relation& second) {
  if (!unionCompatible(first, second)) {
    std::cout << msg::kDiffIncompatible;
    return first;
  }
  auto rows = static_cast<std::size_t>(first.getRowCount()) + static_cast<std::size_t>(second.getRowCount());
  if (refuseBeyondMemory(relationBytes(first) + workBytes(rows), *this)) return Relation(kTempName);
  std::vector<std::uint8_t> removed = flagsOfRowsIn(RowSequence(second), RowSequence(first), workers());
  UnsetArray<std::uint32_t> kept = keptRows(removed.size(), workers(), [&removed](std::size_t row) { return removed[row] == 0; });
  Relation result = first.withRows(kTempName, kept.view(), workers());
  if (refuseFailedAllocation(result, *this)) return Relation(kTempName);
  return result;
}
