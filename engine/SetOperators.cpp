// Union and difference. Both treat rows as a list: the first relation's rows
// all stay in union (duplicates too), and difference drops every copy of a row
// that the second relation holds. Rows are found through a hash of all their
// cells, so each operator costs expected O(n + m).
#include <iostream>

#include "engine/DBEngine.h"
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

// How many rows ahead the loops below prefetch their slots.
constexpr std::uint32_t kPrefetchAhead = 16;

// Calls `visit(row)` for every row, prefetching the slot of the row
// kPrefetchAhead further on.
template <typename Visit>
void forEachRow(const RowIndex& index, const std::vector<std::uint64_t>& hashes, Visit visit) {
  auto count = static_cast<std::uint32_t>(hashes.size());
  for (std::uint32_t row = 0; row < count; ++row) {
    if (row + kPrefetchAhead < count) index.prefetch(hashes[row + kPrefetchAhead]);
    visit(row);
  }
}
}  // namespace

Relation DBEngine::setUnion(const Relation& first, const Relation& second) {
  if (!unionCompatible(first, second)) {
    std::cout << msg::kUnionIncompatible;
    return first;
  }
  auto rows = static_cast<std::size_t>(first.getRowCount()) + static_cast<std::size_t>(second.getRowCount());
  if (refuseBeyondMemory(relationBytes(first) + relationBytes(second) + workBytes(rows), *this)) return Relation(kTempName);
  std::vector<std::uint64_t> firstHashes = hashRows(first);
  std::vector<std::uint64_t> secondHashes = hashRows(second);
  RowIndex present(firstHashes.size() + secondHashes.size());
  forEachRow(present, firstHashes, [&](std::uint32_t row) { present.insert(first, row, firstHashes[row]); });
  std::vector<std::uint32_t> newRows;
  forEachRow(present, secondHashes, [&](std::uint32_t row) {
    if (present.insert(second, row, secondHashes[row])) newRows.push_back(row);
  });
  Relation result = first;
  result.setTableName(kTempName);
  result.appendRowsOf(second, newRows);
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
  std::vector<std::uint64_t> secondHashes = hashRows(second);
  RowIndex removed(secondHashes.size());
  forEachRow(removed, secondHashes, [&](std::uint32_t row) { removed.insert(second, row, secondHashes[row]); });
  std::vector<std::uint64_t> firstHashes = hashRows(first);
  std::vector<std::uint32_t> keptRows;
  forEachRow(removed, firstHashes, [&](std::uint32_t row) {
    if (!removed.contains(first, row, firstHashes[row])) keptRows.push_back(row);
  });
  Relation result = first.withRows(kTempName, keptRows);
  if (refuseFailedAllocation(result, *this)) return Relation(kTempName);
  return result;
}
