#pragma once
// A hash set of rows of at most two relations that share one column layout,
// for the set operators: each row is hashed once over all its cells, and rows
// are compared cell by cell only when their hashes agree. The set refers to
// rows by (relation, row index) and copies no cells; the relations must
// outlive it and stay unchanged while it is used.
//
// Each slot is one 64-bit word: 32 bits of the row's hash and a reference to
// the row, so that a probe costs one cache line however large the set grows.

#include <cstdint>
#include <vector>

#include "storage/Relation.h"

// One hash per row of `relation`, over all of its cells in column order.
std::vector<std::uint64_t> hashRows(const Relation& relation);

class RowIndex {
 public:
  explicit RowIndex(std::size_t expectedRows);

  // Adds row `row` of `relation` unless an equal row is present; returns
  // whether it was added. At most two relations may add rows to one set.
  bool insert(const Relation& relation, std::uint32_t row, std::uint64_t hash);
  bool contains(const Relation& relation, std::uint32_t row, std::uint64_t hash) const;
  // Asks the processor to fetch the slot a row of this hash starts at: a set
  // larger than the caches costs a memory access per row, and callers that
  // know the next rows' hashes hide it by prefetching a few rows ahead.
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots[slotOf(hash)]); }

 private:
  std::size_t slotOf(std::uint64_t hash) const { return ((hash ^ (hash >> 32)) & 0xffffffffu) & mask; }
  // Position of the slot holding an equal row, or of the empty slot where it would go.
  std::size_t find(const Relation& relation, std::uint32_t row, std::uint64_t hash) const;
  bool holdsRow(std::uint64_t slot, const Relation& relation, std::uint32_t row) const;
  std::uint32_t relationNumber(const Relation& relation);
  void grow();

  std::vector<std::uint64_t> slots;  // 0: empty; else tag << 32 | (row * 2 + relation + 1)
  const Relation* members[2] = {nullptr, nullptr};
  std::size_t count = 0;
  std::size_t mask = 0;
};
