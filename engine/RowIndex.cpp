#include "engine/RowIndex.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {
// A hash of a cell's bytes, eight at a time: cells are mostly short, where
// this costs a few multiplications.
std::uint64_t hashBytes(std::string_view bytes) {
  constexpr std::uint64_t kOdd = 0x9e3779b97f4a7c15ULL;
  std::uint64_t hash = (bytes.size() + 1) * kOdd;
  std::size_t offset = 0;
  while (offset < bytes.size()) {
    std::uint64_t word = 0;
    std::size_t take = std::min<std::size_t>(8, bytes.size() - offset);
    std::memcpy(&word, bytes.data() + offset, take);
    hash = (hash ^ word) * kOdd;
    hash ^= hash >> 29;
    offset += take;
  }
  return hash;
}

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

// The 32 bits of the hash that a slot keeps; they also pick the slot, so
// that growing can place every row again without its full hash.
std::uint64_t tagOf(std::uint64_t hash) { return (hash ^ (hash >> 32)) & 0xffffffffu; }
std::uint64_t reference(std::uint64_t slot) { return (slot & 0xffffffffu) - 1; }
}  // namespace

std::vector<std::uint64_t> hashRows(const Relation& relation) {
  std::vector<std::uint64_t> hashes(static_cast<std::size_t>(relation.getRowCount()), 0);
  for (const Attribute& column : relation.getAttributes()) {
    const CellColumn& cells = column.getCells();
    std::size_t filled = std::min(hashes.size(), cells.size());  // a short column reads as ""
    for (std::size_t row = 0; row < filled; ++row) hashes[row] = mix(hashes[row], hashBytes(cells[row]));
    for (std::size_t row = filled; row < hashes.size(); ++row) hashes[row] = mix(hashes[row], hashBytes({}));
  }
  return hashes;
}

RowIndex::RowIndex(std::size_t expectedRows) {
  std::size_t capacity = 16;
  while (capacity < expectedRows * 2) capacity *= 2;
  slots.assign(capacity, 0);
  mask = capacity - 1;
}

bool RowIndex::holdsRow(std::uint64_t slot, const Relation& relation, std::uint32_t row) const {
  std::uint64_t ref = reference(slot);
  const Relation* member = members[ref & 1];
  return sameRow(*member, static_cast<std::uint32_t>(ref >> 1), relation, row);
}

std::size_t RowIndex::find(const Relation& relation, std::uint32_t row, std::uint64_t hash) const {
  std::size_t position = slotOf(hash);
  while (slots[position] != 0) {
    std::uint64_t slot = slots[position];
    if ((slot >> 32) == tagOf(hash) && holdsRow(slot, relation, row)) break;
    position = (position + 1) & mask;
  }
  return position;
}

std::uint32_t RowIndex::relationNumber(const Relation& relation) {
  if (members[0] == nullptr || members[0] == &relation) {
    members[0] = &relation;
    return 0;
  }
  members[1] = &relation;
  return 1;
}

bool RowIndex::insert(const Relation& relation, std::uint32_t row, std::uint64_t hash) {
  std::size_t position = find(relation, row, hash);
  if (slots[position] != 0) return false;
  std::uint64_t ref = std::uint64_t{row} * 2 + relationNumber(relation);
  slots[position] = tagOf(hash) << 32 | (ref + 1);
  if (++count * 2 > slots.size()) grow();
  return true;
}

bool RowIndex::contains(const Relation& relation, std::uint32_t row, std::uint64_t hash) const {
  return slots[find(relation, row, hash)] != 0;
}

void RowIndex::grow() {
  std::vector<std::uint64_t> old = std::move(slots);
  slots.assign(old.size() * 2, 0);
  mask = slots.size() - 1;
  for (std::uint64_t slot : old) {
    if (slot == 0) continue;
    std::size_t position = (slot >> 32) & mask;
    while (slots[position] != 0) position = (position + 1) & mask;
    slots[position] = slot;
  }
}
