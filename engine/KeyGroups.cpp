#include "engine/KeyGroups.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "engine/CellAt.h"
#include "engine/ShortWord.h"
#include "storage/MemoryGuard.h"
#include "storage/SameCell.h"

namespace {
constexpr std::uint64_t kMultiplier = 0x9fb21c651e98df25ULL;

// Spreads every bit of `value` over all 64 (the finaliser of MurmurHash3).
std::uint64_t scramble(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdULL;
  value ^= value >> 33;
  value *= 0xc4ceb9fe1a85ec53ULL;
  return value ^ (value >> 33);
}

template <typename Word>
Word load(const char* bytes) {
  Word word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Eight bytes at a time: a short cell, the usual case, costs one multiplication.
// For cells of one length up to eight bytes this is one-to-one (shortWord is,
// and so are the xor and the odd multiplication), and so is scramble: the
// join's table (JoinTable.h) tells such keys apart by hash and length alone.
std::uint64_t hashCell(std::string_view cell) {
  std::uint64_t hash = (cell.size() + 1) * kMultiplier;
  std::size_t offset = 0;
  for (; offset + 8 <= cell.size(); offset += 8) {
    hash = ((hash ^ load<std::uint64_t>(cell.data() + offset)) * kMultiplier) ^ (hash >> 29);
  }
  if (offset < cell.size()) {
    hash = ((hash ^ shortWord(cell.data() + offset, cell.size() - offset)) * kMultiplier) ^ (hash >> 29);
  }
  return hash;
}

// The hash of a cell: of its number where its text is a number's one print
// (visitCellKey), so that a column of numbers hashes as a column of their
// texts would, without printing them.
std::uint64_t hashCellAt(const CellColumn& cells, std::size_t row) {
  return visitCellKey(
      cells, row,
      [](std::int64_t value, int scale) {
        return (static_cast<std::uint64_t>(value) ^ static_cast<std::uint64_t>(scale) << 59) * kMultiplier + 0x51;
      },
      [](std::string_view text) { return hashCell(text); });
}
}  // namespace

void hashKeysInto(const Relation& relation, const KeyColumns& columns, std::size_t begin, std::size_t end,
                  std::uint64_t* out) {
  std::fill(out, out + (end - begin), 0);
  for (std::size_t column : columns) {
    const CellColumn& cells = relation.getAttributes()[column].getCells();
    for (std::size_t row = begin; row < end; ++row) {
      // Order matters: keys ("a", "b") and ("b", "a") must hash apart.
      out[row - begin] = out[row - begin] * kMultiplier + hashCellAt(cells, row);
    }
  }
  for (std::size_t i = 0; i < end - begin; ++i) out[i] = scramble(out[i]);
}

std::vector<std::uint64_t> hashKeys(const Relation& relation, const KeyColumns& columns, std::size_t begin,
                                    std::size_t end) {
  std::vector<std::uint64_t> hashes(end - begin);
  hashKeysInto(relation, columns, begin, end, hashes.data());
  return hashes;
}

std::vector<std::uint64_t> hashKeys(const Relation& relation, const KeyColumns& columns) {
  return hashKeys(relation, columns, 0, static_cast<std::size_t>(relation.getRowCount()));
}

namespace {
constexpr std::size_t kShortKey = kShortWordBytes;
// What the users of a table keep by group beside it (numbers, first rows,
// sizes, merged numbers), measured with its growth.
constexpr std::size_t kBytesByGroupElsewhere = 32;
constexpr std::size_t kFewestSlots = 16;

// A short key's slot key: a number (where the text is a number's one print)
// as its value, with a length no text of eight bytes or fewer has; else the
// text's word and length, and false for a text too long for a short key.
constexpr std::uint32_t kNumberLength = 0x80000000u;
struct ShortKey {
  std::uint64_t word;
  std::uint32_t length;
  bool fits;
};
ShortKey shortKeyAt(const CellColumn& cells, std::size_t row) {
  return visitCellKey(
      cells, row,
      [](std::int64_t value, int scale) {
        return ShortKey{static_cast<std::uint64_t>(value), kNumberLength + static_cast<std::uint32_t>(scale), true};
      },
      [](std::string_view text) {
        return ShortKey{shortWord(text), static_cast<std::uint32_t>(text.size()), text.size() <= kShortKey};
      });
}
}  // namespace

ShortKeyLength shortKeyLength(const CellColumn& cells, std::size_t row) {
  ShortKey key = shortKeyAt(cells, row);
  return ShortKeyLength{key.length, key.fits};
}

bool shortKeyColumn(const Relation& relation, const KeyColumns& columns, std::size_t begin, std::size_t end) {
  if (columns.size() != 1) return false;
  const CellColumn& cells = relation.getAttributes()[columns[0]].getCells();
  for (std::size_t row = begin; row < end && row < cells.size(); ++row) {
    if (!shortKeyAt(cells, row).fits) return false;
  }
  return true;
}

KeyGroups::KeyGroups(const Relation& relation, KeyColumns keyColumns, std::size_t expectedGroups, bool shortKeys)
    : relation(relation), columns(std::move(keyColumns)), shortKeys(shortKeys) {
  expect(expectedGroups);
}

void KeyGroups::expect(std::size_t expectedGroups) {
  std::size_t size = kFewestSlots;
  while (size < expectedGroups * 2) size *= 2;
  if (size <= slots.size()) return;
  // A guess too large for the memory there is is no failure: the table
  // grows from what it has, measuring as it goes.
  bool sized = memoryAllows(size * sizeof(Slot) * 2) && emptySlots(size, slots);
  if (!sized && !slots.empty()) return;
  if (!sized && !emptySlots(kFewestSlots, slots)) std::abort();  // not even a few hundred bytes are left
  mask = slots.size() - 1;
  firstRows.reserve(expectedGroups);
  groupHashes.reserve(expectedGroups);
}

std::uint32_t KeyGroups::add(std::uint32_t row, std::uint64_t hash) {
  std::size_t position = slotFor(relation, columns, row, hash);
  if (slots[position].group != 0) return slots[position].group - 1;
  if (!shortKeys) return newGroup(position, row, hash, Slot{hash, 0, 0});
  ShortKey key = shortKeyAt(relation.getAttributes()[columns[0]].getCells(), row);
  return newGroup(position, row, hash, Slot{key.word, key.length, 0});
}

std::size_t KeyGroups::shortSlotFor(Slot key, std::uint64_t hash) const {
  std::size_t position = hash & mask;
  while (slots[position].group != 0 && (slots[position].key != key.key || slots[position].length != key.length)) {
    position = (position + 1) & mask;
  }
  return position;
}

std::vector<std::uint32_t> KeyGroups::addGroupsOf(const KeyGroups& other) {
  std::vector<std::uint32_t> merged(other.groupCount());
  if (!shortKeys || !other.shortKeys) {
    for (std::uint32_t group = 0; group < other.groupCount(); ++group) {
      merged[group] = add(other.firstRows[group], other.groupHashes[group]);
    }
    return merged;
  }
  std::vector<const Slot*> slotOfGroup(other.groupCount());
  for (const Slot& slot : other.slots) {
    if (slot.group != 0) slotOfGroup[slot.group - 1] = &slot;
  }
  for (std::uint32_t group = 0; group < other.groupCount(); ++group) {
    Slot key = *slotOfGroup[group];
    std::uint64_t hash = other.groupHashes[group];
    std::size_t position = shortSlotFor(key, hash);
    merged[group] = slots[position].group != 0 ? slots[position].group - 1
                                               : newGroup(position, other.firstRows[group], hash, key);
  }
  return merged;
}

std::uint32_t KeyGroups::newGroup(std::size_t position, std::uint32_t row, std::uint64_t hash, Slot slot) {
  bool full = (firstRows.size() + 1) * 2 > slots.size();
  if (outOfMemory || (full && !grow())) {
    outOfMemory = true;
    return kNoGroup;
  }
  if (full) position = emptySlotFor(hash);  // the key is in neither table: its place in the grown one
  auto group = static_cast<std::uint32_t>(firstRows.size());
  slot.group = group + 1;
  slots[position] = slot;
  firstRows.push_back(row);
  groupHashes.push_back(hash);
  return group;
}

// Short keys are hashed and probed here, in one loop, rather than through
// hashKeys and add(): the loop that groups most rows of a grouping costs a
// few instructions a row, and reads each cell once.
bool KeyGroups::addRows(std::size_t begin, std::size_t end, std::size_t mostGroups, std::uint32_t* groups) {
  if (!shortKeys) return addRowsByBlocks(begin, end, mostGroups, groups);
  const CellColumn& cells = relation.getAttributes()[columns[0]].getCells();
  for (std::size_t row = begin; row < end; ++row) {
    std::uint64_t hash = scramble(hashCellAt(cells, row));  // hashKeys of a key of one cell
    ShortKey shortKey = shortKeyAt(cells, row);
    Slot key{shortKey.word, shortKey.length, 0};
    std::size_t position = shortSlotFor(key, hash);
    groups[row - begin] = slots[position].group != 0 ? slots[position].group - 1
                                                     : newGroup(position, static_cast<std::uint32_t>(row), hash, key);
    if (firstRows.size() > mostGroups) return false;
  }
  return true;
}

bool KeyGroups::addRowsByBlocks(std::size_t begin, std::size_t end, std::size_t mostGroups, std::uint32_t* groups) {
  constexpr std::size_t kBlock = 512;
  std::uint64_t hashes[kBlock];
  for (std::size_t from = begin; from < end; from += kBlock) {
    std::size_t to = std::min(end, from + kBlock);
    hashKeysInto(relation, columns, from, to, hashes);
    for (std::size_t row = from; row < to; ++row) {
      groups[row - begin] = add(static_cast<std::uint32_t>(row), hashes[row - from]);
      if (firstRows.size() > mostGroups) return false;
    }
  }
  return true;
}

bool KeyGroups::grow() {
  std::size_t size = slots.size() * 2;
  std::size_t groups = size / 2;
  // The new slots beside the old, and the groups' rows and hashes; the
  // callers number, count and gather by group in a few more such arrays.
  std::size_t bytes = size * sizeof(Slot) + groups * (sizeof(std::uint32_t) + sizeof(std::uint64_t));
  PodArray<Slot> old;
  if (!memoryAllows(bytes + groups * kBytesByGroupElsewhere) || !emptySlots(size, old)) return false;
  std::swap(old, slots);
  mask = slots.size() - 1;
  firstRows.reserve(groups);
  groupHashes.reserve(groups);
  for (const Slot& slot : old) {
    if (slot.group == 0) continue;
    std::size_t position = emptySlotFor(groupHashes[slot.group - 1]);
    slots[position] = slot;
  }
  return true;
}

bool KeyGroups::emptySlots(std::size_t size, PodArray<Slot>& into) {
  PodArray<Slot> fresh;
  Slot* first = fresh.reserve(size) ? fresh.extend(size) : nullptr;
  if (first == nullptr) return false;
  std::fill(first, first + size, Slot{});
  into = std::move(fresh);
  return true;
}

std::size_t KeyGroups::emptySlotFor(std::uint64_t hash) const {
  std::size_t position = hash & mask;
  while (slots[position].group != 0) position = (position + 1) & mask;
  return position;
}

bool KeyGroups::sameKey(std::uint32_t group, const Relation& other, const KeyColumns& otherColumns,
                        std::uint32_t row) const {
  std::uint32_t first = firstRows[group];
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!sameCell(relation.getAttributes()[columns[i]].getCells(), first, other.getAttributes()[otherColumns[i]].getCells(),
                  row)) {
      return false;
    }
  }
  return true;
}

std::size_t KeyGroups::slotFor(const Relation& other, const KeyColumns& otherColumns, std::uint32_t row,
                               std::uint64_t hash) const {
  std::size_t position = hash & mask;
  if (shortKeys) {
    ShortKey key = shortKeyAt(other.getAttributes()[otherColumns[0]].getCells(), row);
    if (!key.fits) return kNoSlot;
    return shortSlotFor(Slot{key.word, key.length, 0}, hash);
  }
  while (slots[position].group != 0 &&
         (slots[position].key != hash || !sameKey(slots[position].group - 1, other, otherColumns, row))) {
    position = (position + 1) & mask;
  }
  return position;
}

std::uint32_t KeyGroups::find(const Relation& other, const KeyColumns& otherColumns,
                              std::uint32_t row, std::uint64_t hash) const {
  std::size_t position = slotFor(other, otherColumns, row, hash);
  if (position == kNoSlot || slots[position].group == 0) return kNoGroup;
  return slots[position].group - 1;
}
