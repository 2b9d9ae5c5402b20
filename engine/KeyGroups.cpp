#include "engine/KeyGroups.h"

#include "engine/CellAt.h"

#include <cstring>
#include <string_view>

namespace {
constexpr std::uint64_t kMultiplier = 0x9fb21c651e98df25ULL;
// How many rows ahead the loops prefetch their slots.
constexpr std::size_t kPrefetchAhead = 16;

// Spreads every bit of `value` over all 64 (the finaliser of MurmurHash3).
std::uint64_t scramble(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdULL;
  value ^= value >> 33;
  value *= 0xc4ceb9fe1a85ec53ULL;
  return value ^ (value >> 33);
}

// Eight bytes at a time: a short cell, the usual case, costs one multiplication.
std::uint64_t hashCell(std::string_view cell) {
  std::uint64_t hash = (cell.size() + 1) * kMultiplier;
  for (std::size_t offset = 0; offset < cell.size(); offset += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, cell.data() + offset, std::min<std::size_t>(8, cell.size() - offset));
    hash = ((hash ^ word) * kMultiplier) ^ (hash >> 29);
  }
  return hash;
}


}  // namespace

std::vector<std::uint64_t> hashKeys(const Relation& relation, const KeyColumns& columns) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  std::vector<std::uint64_t> hashes(rowCount, 0);
  for (std::size_t column : columns) {
    const CellColumn& cells = relation.getAttributes()[column].getCells();
    for (std::size_t row = 0; row < rowCount; ++row) {
      // Order matters: keys ("a", "b") and ("b", "a") must hash apart.
      hashes[row] = hashes[row] * kMultiplier + hashCell(cellAt(cells, row));
    }
  }
  for (std::uint64_t& hash : hashes) hash = scramble(hash);
  return hashes;
}

namespace {
constexpr std::size_t kShortKey = 8;

bool allShort(const CellColumn& cells) {
  for (std::size_t row = 0; row < cells.size(); ++row) {
    if (cells[row].size() > kShortKey) return false;
  }
  return true;
}

std::uint64_t wordOf(std::string_view cell) {
  std::uint64_t word = 0;
  std::memcpy(&word, cell.data(), cell.size());
  return word;
}
}  // namespace

KeyGroups::KeyGroups(const Relation& relation, KeyColumns keyColumns, std::size_t expectedGroups)
    : relation(relation), columns(std::move(keyColumns)) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  shortKeys = columns.size() == 1 && allShort(relation.getAttributes()[columns[0]].getCells());
  std::size_t size = 16;
  while (size < std::min(expectedGroups, rowCount) * 2) size *= 2;
  slots.assign(size, Slot{});
  mask = slots.size() - 1;
  rowGroups.resize(rowCount);
  std::vector<std::uint64_t> hashes = hashKeys(relation, columns);
  for (std::size_t row = 0; row < rowCount; ++row) {
    if (row + kPrefetchAhead < rowCount) prefetch(hashes[row + kPrefetchAhead]);
    auto thisRow = static_cast<std::uint32_t>(row);
    std::size_t position = *slotFor(relation, columns, thisRow, hashes[row]);
    if (slots[position].group != 0) {
      rowGroups[row] = slots[position].group - 1;
      continue;
    }
    auto group = static_cast<std::uint32_t>(firstRows.size());
    std::string_view firstCell = shortKeys ? cellAt(relation.getAttributes()[columns[0]].getCells(), row) : "";
    slots[position] = keySlot(firstCell, hashes[row], group);
    rowGroups[row] = group;
    firstRows.push_back(thisRow);
    groupHashes.push_back(hashes[row]);
    if (firstRows.size() * 2 > slots.size()) grow();
  }
}

KeyGroups::Slot KeyGroups::keySlot(std::string_view shortCell, std::uint64_t hash, std::uint32_t group) const {
  if (!shortKeys) return Slot{hash, 0, group + 1};
  return Slot{wordOf(shortCell), static_cast<std::uint32_t>(shortCell.size()), group + 1};
}

void KeyGroups::grow() {
  std::vector<Slot> old = std::move(slots);
  slots.assign(old.size() * 2, Slot{});
  mask = slots.size() - 1;
  for (const Slot& slot : old) {
    if (slot.group == 0) continue;
    std::size_t position = groupHashes[slot.group - 1] & mask;
    while (slots[position].group != 0) position = (position + 1) & mask;
    slots[position] = slot;
  }
}

bool KeyGroups::sameKey(std::uint32_t group, const Relation& other, const KeyColumns& otherColumns,
                        std::uint32_t row) const {
  std::uint32_t first = firstRows[group];
  for (std::size_t i = 0; i < columns.size(); ++i) {
    std::string_view mine = cellAt(relation.getAttributes()[columns[i]].getCells(), first);
    if (mine != cellAt(other.getAttributes()[otherColumns[i]].getCells(), row)) return false;
  }
  return true;
}

std::optional<std::size_t> KeyGroups::slotFor(const Relation& other, const KeyColumns& otherColumns,
                                              std::uint32_t row, std::uint64_t hash) const {
  std::size_t position = hash & mask;
  if (shortKeys) {
    std::string_view cell = cellAt(other.getAttributes()[otherColumns[0]].getCells(), row);
    if (cell.size() > kShortKey) return std::nullopt;
    std::uint64_t word = wordOf(cell);
    auto length = static_cast<std::uint32_t>(cell.size());
    while (slots[position].group != 0 && (slots[position].key != word || slots[position].length != length)) {
      position = (position + 1) & mask;
    }
    return position;
  }
  while (slots[position].group != 0 &&
         (slots[position].key != hash || !sameKey(slots[position].group - 1, other, otherColumns, row))) {
    position = (position + 1) & mask;
  }
  return position;
}

std::uint32_t KeyGroups::find(const Relation& other, const KeyColumns& otherColumns,
                              std::uint32_t row, std::uint64_t hash) const {
  std::optional<std::size_t> position = slotFor(other, otherColumns, row, hash);
  if (!position || slots[*position].group == 0) return kNoGroup;
  return slots[*position].group - 1;
}
