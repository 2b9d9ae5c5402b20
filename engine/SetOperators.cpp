// Union and difference. Both treat rows as a list: the first relation's rows
// all stay in union (duplicates too), and difference drops every copy of a row
// that the second relation holds. Rows are found through a hash of all their
// cells, so each operator costs expected O(n + m).
#include <iostream>

#include "engine/DBEngine.h"
#include "engine/RowIndex.h"
#include "storage/Messages.h"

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
}  // namespace

Relation DBEngine::setUnion(const Relation& first, const Relation& second) {
  if (!unionCompatible(first, second)) {
    std::cout << msg::kUnionIncompatible;
    return first;
  }
  auto firstCount = static_cast<std::uint32_t>(first.getRowCount());
  auto secondCount = static_cast<std::uint32_t>(second.getRowCount());
  std::vector<std::uint64_t> firstHashes = hashRows(first);
  std::vector<std::uint64_t> secondHashes = hashRows(second);
  RowIndex present(firstCount + secondCount);
  for (std::uint32_t row = 0; row < firstCount; ++row) present.insert(first, row, firstHashes[row]);
  std::vector<std::uint32_t> newRows;
  for (std::uint32_t row = 0; row < secondCount; ++row) {
    if (present.insert(second, row, secondHashes[row])) newRows.push_back(row);
  }
  Relation result = first;
  result.setTableName("TEMP");
  result.appendRowsOf(second, newRows);
  return result;
}

Relation DBEngine::setDiff(const Relation& first, const Relation& second) {
  if (!unionCompatible(first, second)) {
    std::cout << msg::kDiffIncompatible;
    return first;
  }
  auto firstCount = static_cast<std::uint32_t>(first.getRowCount());
  auto secondCount = static_cast<std::uint32_t>(second.getRowCount());
  std::vector<std::uint64_t> secondHashes = hashRows(second);
  RowIndex removed(secondCount);
  for (std::uint32_t row = 0; row < secondCount; ++row) removed.insert(second, row, secondHashes[row]);
  std::vector<std::uint64_t> firstHashes = hashRows(first);
  std::vector<std::uint32_t> keptRows;
  for (std::uint32_t row = 0; row < firstCount; ++row) {
    if (!removed.contains(first, row, firstHashes[row])) keptRows.push_back(row);
  }
  return first.withRows("TEMP", keptRows);
}
