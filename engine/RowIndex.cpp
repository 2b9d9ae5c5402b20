#include "engine/RowIndex.h"

#include <functional>
#include <string_view>

namespace {
std::uint64_t mix(std::uint64_t seed, std::uint64_t value) {
  // Order matters: rows ("a", "b") and ("b", "a") must hash apart.
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  return seed;
}

bool sameRow(const Relation& a, std::uint32_t rowA, const Relation& b, std::uint32_t rowB) {
  const auto& left = a.getAttributes();
  const auto& right = b.getAttributes();
  if (left.size() != right.size()) return false;
  for (std::size_t column = 0; column < left.size(); ++column) {
    if (left[column].cell(static_cast<int>(rowA)) != right[column].cell(static_cast<int>(rowB))) {
      return false;
    }
  }
  return true;
}
}  // namespace

std::vector<std::uint64_t> hashRows(const Relation& relation) {
  std::vector<std::uint64_t> hashes(static_cast<std::size_t>(relation.getRowCount()), 0);
  std::hash<std::string_view> hashCell;
  for (const Attribute& column : relation.getAttributes()) {
    for (std::size_t row = 0; row < hashes.size(); ++row) {
      hashes[row] = mix(hashes[row], hashCell(column.cell(static_cast<int>(row))));
    }
  }
  return hashes;
}

RowIndex::RowIndex(std::size_t expectedRows) {
  std::size_t capacity = 16;
  while (capacity < expectedRows * 2) capacity *= 2;
  slotHashes.assign(capacity, 0);
  slots.assign(capacity, 0);
  mask = capacity - 1;
  entries.reserve(expectedRows);
}

std::size_t RowIndex::find(const Relation& relation, std::uint32_t row, std::uint64_t hash) const {
  std::size_t position = hash & mask;
  while (slots[position] != 0) {
    const Entry& entry = entries[slots[position] - 1];
    if (slotHashes[position] == hash && sameRow(*entry.relation, entry.row, relation, row)) break;
    position = (position + 1) & mask;
  }
  return position;
}

bool RowIndex::insert(const Relation& relation, std::uint32_t row, std::uint64_t hash) {
  std::size_t position = find(relation, row, hash);
  if (slots[position] != 0) return false;
  entries.push_back({&relation, row});
  slots[position] = static_cast<std::uint32_t>(entries.size());
  slotHashes[position] = hash;
  if (entries.size() * 2 > slots.size()) grow();
  return true;
}

bool RowIndex::contains(const Relation& relation, std::uint32_t row, std::uint64_t hash) const {
  return slots[find(relation, row, hash)] != 0;
}

void RowIndex::grow() {
  std::vector<std::uint64_t> oldHashes = std::move(slotHashes);
  std::vector<std::uint32_t> oldSlots = std::move(slots);
  slotHashes.assign(oldSlots.size() * 2, 0);
  slots.assign(oldSlots.size() * 2, 0);
  mask = slots.size() - 1;
  for (std::size_t i = 0; i < oldSlots.size(); ++i) {
    if (oldSlots[i] == 0) continue;
    std::size_t position = oldHashes[i] & mask;
    while (slots[position] != 0) position = (position + 1) & mask;
    slots[position] = oldSlots[i];
    slotHashes[position] = oldHashes[i];
  }
}
