#pragma once
// Rows of a relation grouped by their cells in some of its columns (the key),
// for the operators that match rows on chosen columns: joins, division and
// grouping. Every distinct key gets a group number, 0, 1, ..., in the order
// of its first row; the first row of each group stands for it. Keys are equal
// when their cells are equal byte for byte, column by column.
//
// A hash table of one 64-bit slot per entry (32 bits of the key's hash and
// the group number), so that a look-up costs about one cache line. Building
// and every look-up are expected constant time per row. The relation must
// outlive the groups and stay unchanged while they are used.

#include <cstdint>
#include <span>
#include <vector>

#include "storage/Relation.h"

// Positions of key columns in a relation.
using KeyColumns = std::vector<std::size_t>;

// One hash per row of `relation` over its cells in `columns`, in that order.
// Two rows of any relations whose key cells are equal get equal hashes.
std::vector<std::uint64_t> hashKeys(const Relation& relation, const KeyColumns& columns);

class KeyGroups {
 public:
  static constexpr std::uint32_t kNoGroup = UINT32_MAX;

  // Groups every row of `relation` by its cells in `columns`.
  KeyGroups(const Relation& relation, KeyColumns columns);

  std::uint32_t groupCount() const { return static_cast<std::uint32_t>(firstRows.size()); }
  // The group of each row of the relation, by row.
  const std::vector<std::uint32_t>& groupOfRows() const { return rowGroups; }
  // The first row of each group, by group: in order of first appearance.
  const std::vector<std::uint32_t>& firstRowOfGroups() const { return firstRows; }

  // The group whose key equals the cells of row `row` of `other` in
  // `otherColumns` (as many as the key has, in the same order), or kNoGroup.
  // `hash` is that row's hashKeys value.
  std::uint32_t find(const Relation& other, const KeyColumns& otherColumns, std::uint32_t row,
                     std::uint64_t hash) const;
  // Asks the processor for the slot that a key of this hash starts at, so
  // that a caller probing many rows can hide the memory access.
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots[hash & mask]); }

 private:
  // The slot holding the group of that key, or the empty slot where it would go.
  std::size_t slotFor(const Relation& other, const KeyColumns& otherColumns, std::uint32_t row,
                      std::uint64_t hash) const;
  bool sameKey(std::uint32_t group, const Relation& other, const KeyColumns& otherColumns,
               std::uint32_t row) const;
  // Doubles the table, placing every group again by its hash.
  void grow();

  const Relation& relation;
  KeyColumns columns;
  std::vector<std::uint64_t> slots;  // 0: empty; else tag << 32 | (group + 1)
  std::size_t mask = 0;
  std::vector<std::uint32_t> rowGroups;
  std::vector<std::uint32_t> firstRows;
  std::vector<std::uint64_t> groupHashes;  // by group, for growing
};
