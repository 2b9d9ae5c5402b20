#pragma once
// Rows found by their values, two ways. The batch questions below (new rows,
// rows in a set) answer for whole sequences of rows at once, on several
// threads; union, difference and conditions use them. RowIndex answers one
// row at a time, for operators that must decide row by row.
//
// RowIndex is a hash set of rows of at most two relations that share one
// column layout: each row is hashed once over all its cells, and rows are
// compared cell by cell only when their hashes agree. The set refers to
// rows by (relation, row index) and copies no cells; the relations must
// outlive it and stay unchanged while it is used.
//
// Each slot is one 64-bit word: 32 bits of the row's hash and a reference to
// the row, so that a probe costs one cache line however large the set grows.

#include <cstdint>
#include <span>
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

// ---------------------------------------------------------------- batches
//
// The set operators and conditions ask about whole sequences of rows at once,
// so the rows can be hashed, split by hash into partitions whose tables fit
// in the processor's cache, and the partitions handled on several threads.
// Equal rows always fall into one partition and each partition keeps the
// sequences' order, so every answer is the same, row for row and in order,
// whatever the thread count and the layout.

// Rows of one relation in order: all of them, or those listed (which must be
// below its row count). The relation and the list must outlive the sequence.
class RowSequence {
 public:
  explicit RowSequence(const Relation& relation)
      : source(&relation), count(static_cast<std::size_t>(relation.getRowCount())) {}
  RowSequence(const Relation& relation, std::span<const std::uint32_t> rows)
      : source(&relation), listed(rows), count(rows.size()), isListed(true) {}
  const Relation& relation() const { return *source; }
  std::size_t size() const { return count; }
  std::uint32_t row(std::size_t position) const {
    return isListed ? listed[position] : static_cast<std::uint32_t>(position);
  }

 private:
  const Relation* source;
  std::span<const std::uint32_t> listed;
  std::size_t count;
  bool isListed = false;
};

// How a batch is cut up: rows hashed per task, rows per partition that the
// partition count aims at, the bits of each row's hash that its slot keeps
// (1 to 32; rows whose kept bits agree have their cells compared), and the
// fewest rows (both sequences) worth starting threads for. The defaults suit
// large relations; tests pass small ones to exercise many tasks, partitions,
// threads and equal hashes on small inputs.
struct BatchLayout {
  std::size_t rowsPerTask = 1 << 17;
  std::size_t rowsPerPartition = 1 << 13;
  unsigned tagBits = 32;
  std::size_t rowsForThreads = 1 << 18;
};

// The positions in `added`, ascending, of its rows that equal no row of
// `base` and no earlier row of `added`. Both sequences' relations have the
// same number of columns.
std::vector<std::uint32_t> positionsOfNewRows(const RowSequence& base, const RowSequence& added,
                                              Workers threads, BatchLayout layout = {});

// One flag per row of `probe`: 1 when the row equals some row of `set`.
std::vector<std::uint8_t> flagsOfRowsIn(const RowSequence& set, const RowSequence& probe,
                                        Workers threads, BatchLayout layout = {});
