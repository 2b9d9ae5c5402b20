#include "engine/KeyWatch.h"

#include <functional>

namespace {
std::uint64_t mix(std::uint64_t hash, std::string_view cell) {
  return (hash ^ std::hash<std::string_view>{}(cell)) * 0x9E3779B97F4A7C15ULL + cell.size();
}

template <typename Cell>
std::uint64_t keyHash(const std::vector<std::size_t>& keyColumns, Cell cell) {
  std::uint64_t hash = 0;
  for (std::size_t column : keyColumns) hash = mix(hash, cell(column));
  return hash;
}

std::uint64_t storedKeyHash(const Relation& relation, const std::vector<std::size_t>& keyColumns, int row) {
  const std::vector<Attribute>& columns = relation.getAttributes();
  return keyHash(keyColumns, [&](std::size_t column) { return columns[column].cell(row); });
}
}  // namespace

void KeyWatch::bringUpToDate(Entry& entry, const Relation& relation, std::size_t edits) {
  int rowCount = relation.getRowCount();
  if (entry.relation != &relation || entry.edits != edits || entry.rows > rowCount) {
    entry = Entry{&relation, edits, 0, {}, {}};
    const std::vector<Attribute>& columns = relation.getAttributes();
    for (std::size_t column = 0; column < columns.size(); ++column) {
      if (columns[column].isKey()) entry.keyColumns.push_back(column);
    }
  }
  if (entry.keyColumns.empty()) return;
  for (; entry.rows < rowCount; ++entry.rows)
    entry.rowsByHash.emplace(storedKeyHash(relation, entry.keyColumns, entry.rows), entry.rows);
}

int KeyWatch::repeatedKey(const Relation& relation, std::span<const std::string_view> values,
                          std::size_t edits) {
  Entry& entry = entries[relation.getTableName()];
  bringUpToDate(entry, relation, edits);
  if (entry.keyColumns.empty() || values.size() != relation.getAttributes().size()) return -1;
  std::uint64_t hash = keyHash(entry.keyColumns, [&](std::size_t column) { return values[column]; });
  const std::vector<Attribute>& columns = relation.getAttributes();
  int repeated = -1;
  auto [first, last] = entry.rowsByHash.equal_range(hash);
  for (auto found = first; found != last && repeated < 0; ++found) {
    bool same = true;
    for (std::size_t column : entry.keyColumns) same = same && columns[column].cell(found->second) == values[column];
    if (same) repeated = found->second;
  }
  entry.rowsByHash.emplace(hash, entry.rows++);
  return repeated;
}
