#include "engine/KeyWatch.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <utility>

namespace {
constexpr std::uint64_t kRowBits = 0xFFFFFFFFULL;

std::uint64_t mix(std::uint64_t hash, std::string_view cell) {
  return (hash ^ std::hash<std::string_view>{}(cell)) * 0x9E3779B97F4A7C15ULL + cell.size();
}

template <typename Cell>
std::uint64_t keyHash(const std::vector<std::size_t>& keyColumns, Cell cell) {
  std::uint64_t hash = 0;
  for (std::size_t column : keyColumns) hash = mix(hash, cell(column));
  return hash;
}

// The integer that is the whole of `text`; equal texts give equal integers.
std::optional<long long> integerKey(std::string_view text) {
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}
}  // namespace

void KeyWatch::add(Entry& entry, std::uint64_t hash, int row) {
  std::vector<std::uint64_t>& slots = entry.slots;
  auto place = [&slots](std::uint64_t slot) {
    std::size_t mask = slots.size() - 1;
    std::size_t at = static_cast<std::size_t>(slot >> 32) & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    slots[at] = slot;
  };
  if (static_cast<std::size_t>(row) * 2 >= slots.size()) {
    std::vector<std::uint64_t> old = std::exchange(slots, std::vector<std::uint64_t>(std::max<std::size_t>(64, slots.size() * 2)));
    for (std::uint64_t slot : old) {
      if (slot != 0) place(slot);
    }
  }
  place((hash & ~kRowBits) | static_cast<std::uint64_t>(row + 1));
}

// True when the key read through `cell` continues the ascending run; the
// run then takes it in.
template <typename Cell>
bool KeyWatch::extendsAscending(Entry& entry, Cell cell) {
  if (!entry.ascending || entry.keyColumns.size() != 1) return false;
  std::optional<long long> key = integerKey(cell(entry.keyColumns[0]));
  if (!key || (entry.rows > 0 && *key <= entry.highest)) return false;
  entry.highest = *key;
  ++entry.rows;
  return true;
}

void KeyWatch::buildTable(Entry& entry, const Relation& relation) {
  if (!entry.ascending) return;
  entry.ascending = false;
  const std::vector<Attribute>& columns = relation.getAttributes();
  for (int row = 0; row < entry.rows; ++row)
    add(entry, keyHash(entry.keyColumns, [&](std::size_t column) { return columns[column].cell(row); }), row);
}

int KeyWatch::find(const Entry& entry, const Relation& relation, std::span<const std::string_view> values,
                   std::uint64_t hash) {
  const std::vector<Attribute>& columns = relation.getAttributes();
  auto sameKey = [&](int row) {
    for (std::size_t column : entry.keyColumns) {
      if (columns[column].cell(row) != values[column]) return false;
    }
    return true;
  };
  if (entry.slots.empty()) return -1;
  std::size_t mask = entry.slots.size() - 1;
  for (std::size_t at = static_cast<std::size_t>(hash >> 32) & mask; entry.slots[at] != 0; at = (at + 1) & mask) {
    std::uint64_t slot = entry.slots[at];
    int row = static_cast<int>(slot & kRowBits) - 1;
    if ((slot & ~kRowBits) == (hash & ~kRowBits) && sameKey(row)) return row;
  }
  return -1;
}

void KeyWatch::bringUpToDate(Entry& entry, const Relation& relation, std::size_t edits) {
  int rowCount = relation.getRowCount();
  if (entry.relation != &relation || entry.edits != edits || entry.rows > rowCount) {
    entry = Entry{};
    entry.relation = &relation;
    entry.edits = edits;
    const std::vector<Attribute>& columns = relation.getAttributes();
    for (std::size_t column = 0; column < columns.size(); ++column) {
      if (columns[column].isKey()) entry.keyColumns.push_back(column);
    }
  }
  if (entry.keyColumns.empty()) return;
  const std::vector<Attribute>& columns = relation.getAttributes();
  while (entry.rows < rowCount) {
    int row = entry.rows;
    auto cell = [&](std::size_t column) { return columns[column].cell(row); };
    if (extendsAscending(entry, cell)) continue;
    buildTable(entry, relation);
    add(entry, keyHash(entry.keyColumns, cell), entry.rows++);
  }
}

int KeyWatch::repeatedKey(const Relation& relation, std::span<const std::string_view> values,
                          std::size_t edits) {
  // Rehashing the map moves no entry, so the last one found stays valid.
  bool sameAsLast = lastEntry != nullptr && lastEntry->relation == &relation;
  Entry& entry = sameAsLast ? *lastEntry : entries[relation.getTableName()];
  lastEntry = &entry;
  bringUpToDate(entry, relation, edits);
  if (entry.keyColumns.empty() || values.size() != relation.getAttributes().size()) return -1;
  auto cell = [&](std::size_t column) { return values[column]; };
  if (extendsAscending(entry, cell)) return -1;
  buildTable(entry, relation);
  std::uint64_t hash = keyHash(entry.keyColumns, cell);
  int repeated = find(entry, relation, values, hash);
  add(entry, hash, entry.rows++);
  return repeated;
}
