#pragma once
// A hash set of rows of relations that share one column layout, for the set
// operators: each row is hashed once over all its cells, and rows are
// compared cell by cell only when their hashes agree. The set refers to rows
// by (relation, row index) and copies no cells; the relations must outlive it
// and stay unchanged while it is used.

#include <cstdint>
#include <vector>

#include "storage/Relation.h"

// One hash per row of `relation`, over all of its cells in column order.
std::vector<std::uint64_t> hashRows(const Relation& relation);

class RowIndex {
 public:
  explicit RowIndex(std::size_t expectedRows);

  // Adds row `row` of `relation` unless an equal row is present; returns
  // whether it was added.
  bool insert(const Relation& relation, std::uint32_t row, std::uint64_t hash);
  bool contains(const Relation& relation, std::uint32_t row, std::uint64_t hash) const;

 private:
  struct Entry {
    const Relation* relation;
    std::uint32_t row;
  };
  // Position of the slot holding an equal row, or of the empty slot where it would go.
  std::size_t find(const Relation& relation, std::uint32_t row, std::uint64_t hash) const;
  void grow();

  std::vector<std::uint64_t> slotHashes;
  std::vector<std::uint32_t> slots;  // entry index + 1; 0 is empty
  std::vector<Entry> entries;
  std::size_t mask = 0;
};
