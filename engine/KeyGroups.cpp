#include "engine/KeyGroups.h"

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

std::uint64_t tagOf(std::uint64_t hash) { return hash >> 32; }
std::uint32_t groupIn(std::uint64_t slot) { return static_cast<std::uint32_t>(slot) - 1; }

}  // namespace

std::vector<std::uint64_t> hashKeys(const Relation& relation, const KeyColumns& columns) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  std::vector<std::uint64_t> hashes(rowCount, 0);
  for (std::size_t column : columns) {
    const Attribute& attribute = relation.getAttributes()[column];
    for (std::size_t row = 0; row < rowCount; ++row) {
      // Order matters: keys ("a", "b") and ("b", "a") must hash apart.
      hashes[row] = hashes[row] * kMultiplier + hashCell(attribute.cell(static_cast<int>(row)));
    }
  }
  for (std::uint64_t& hash : hashes) hash = scramble(hash);
  return hashes;
}

KeyGroups::KeyGroups(const Relation& relation, KeyColumns keyColumns)
    : relation(relation), columns(std::move(keyColumns)) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  slots.assign(16, 0);
  mask = slots.size() - 1;
  rowGroups.resize(rowCount);
  std::vector<std::uint64_t> hashes = hashKeys(relation, columns);
  for (std::size_t row = 0; row < rowCount; ++row) {
    if (row + kPrefetchAhead < rowCount) prefetch(hashes[row + kPrefetchAhead]);
    auto thisRow = static_cast<std::uint32_t>(row);
    std::size_t position = slotFor(relation, columns, thisRow, hashes[row]);
    if (slots[position] == 0) {
      rowGroups[row] = static_cast<std::uint32_t>(firstRows.size());
      slots[position] = tagOf(hashes[row]) << 32 | (firstRows.size() + 1);
      firstRows.push_back(thisRow);
      groupHashes.push_back(hashes[row]);
      if (firstRows.size() * 2 > slots.size()) grow();
    } else {
      rowGroups[row] = groupIn(slots[position]);
    }
  }
}

void KeyGroups::grow() {
  slots.assign(slots.size() * 2, 0);
  mask = slots.size() - 1;
  for (std::size_t group = 0; group < groupHashes.size(); ++group) {
    std::size_t position = groupHashes[group] & mask;
    while (slots[position] != 0) position = (position + 1) & mask;
    slots[position] = tagOf(groupHashes[group]) << 32 | (group + 1);
  }
}

bool KeyGroups::sameKey(std::uint32_t group, const Relation& other, const KeyColumns& otherColumns,
                        std::uint32_t row) const {
  auto first = static_cast<int>(firstRows[group]);
  for (std::size_t i = 0; i < columns.size(); ++i) {
    std::string_view mine = relation.getAttributes()[columns[i]].cell(first);
    if (mine != other.getAttributes()[otherColumns[i]].cell(static_cast<int>(row))) return false;
  }
  return true;
}

std::size_t KeyGroups::slotFor(const Relation& other, const KeyColumns& otherColumns,
                               std::uint32_t row, std::uint64_t hash) const {
  std::size_t position = hash & mask;
  while (slots[position] != 0) {
    std::uint64_t slot = slots[position];
    if (tagOf(slot) == tagOf(hash) && sameKey(groupIn(slot), other, otherColumns, row)) break;
    position = (position + 1) & mask;
  }
  return position;
}

std::uint32_t KeyGroups::find(const Relation& other, const KeyColumns& otherColumns,
                              std::uint32_t row, std::uint64_t hash) const {
  std::uint64_t slot = slots[slotFor(other, otherColumns, row, hash)];
  return slot == 0 ? kNoGroup : groupIn(slot);
}
