#pragma once
// The rows of a join's right operand laid out for looking up rows of other
// relations by key (keys are equal as KeyGroups.h says): split into
// partitions by the top bits of each key's hash, and each partition's rows
// sorted into buckets by the low bits, a bucket's rows in row order. A
// look-up reads one bucket, which holds about one row, and finds its
// partners in the order they stand in the relation, with no group numbers in
// between. A partition is small enough for a processor's cache while it is
// sorted, so building costs a few passes over the rows, each on the threads.
//
// A key of one cell of at most eight bytes is told apart by its hash and its
// length alone (see hashCell in KeyGroups.cpp), so such look-ups never read the right
// operand's cells. The relation must outlive the table and stay unchanged.

#include <cstdint>
#include <vector>

#include "engine/CellAt.h"
#include "engine/KeyGroups.h"
#include "engine/ShortWord.h"
#include "engine/UnsetArray.h"
#include "storage/Relation.h"
#include "storage/RowRuns.h"

class JoinTable {
 public:
  // Every row of `relation` by its cells in `columns`, on up to `threads`
  // threads; between its steps it stops when `threads` are asked to.
  JoinTable(const Relation& relation, const KeyColumns& columns, Workers threads);

  // True when memory for the table could not be had (measured before it is
  // taken), or when `threads` were asked to stop (stopped()): nothing else
  // here may then be used.
  bool failed() const { return outOfMemory || stopped_; }
  bool stopped() const { return stopped_; }

  // Calls found(row) for every row of the table's relation whose key equals
  // the cells of row `row` of `other` in `otherColumns` (as many as the key
  // has, in its order), in row order; `hash` is that row's hashKeys value.
  template <typename Found>
  void forEachMatch(const Relation& other, const KeyColumns& otherColumns, std::uint32_t row, std::uint64_t hash,
                    const Found& found) const {
    std::uint32_t length = 0;
    if (shortKeys) {
      std::size_t cellLength = cellAt(other.getAttributes()[otherColumns[0]].getCells(), row).size();
      if (cellLength > kShortWordBytes) return;
      length = static_cast<std::uint32_t>(cellLength);
    }
    std::size_t bucket = bucketOf(hash);
    for (std::uint32_t i = bucketStarts[bucket], end = bucketStarts[bucket + 1]; i < end; ++i) {
      const Entry& entry = entries[i];
      if (entry.hash != hash) continue;
      if (shortKeys ? entry.length == length : sameKey(entry.row, other, otherColumns, row)) found(entry.row);
    }
  }

  // For a caller probing many rows, to hide the memory accesses: ask for
  // the bucket of a hash some rows ahead (prefetchBucket), then, once that
  // has come, for its rows (prefetchRows).
  void prefetchBucket(std::uint64_t hash) const { __builtin_prefetch(bucketStarts.data() + bucketOf(hash)); }
  void prefetchRows(std::uint64_t hash) const { __builtin_prefetch(entries.data() + bucketStarts[bucketOf(hash)]); }

 private:
  struct Entry {
    std::uint64_t hash = 0;
    std::uint32_t row = 0;
    std::uint32_t length = 0;  // the key cell's length, for short keys
  };

  std::size_t partitionOf(std::uint64_t hash) const { return shift == 64 ? 0 : hash >> shift; }
  std::size_t bucketOf(std::uint64_t hash) const {
    std::size_t p = partitionOf(hash);
    return bucketBase[p] + (hash & bucketMask[p]);
  }
  bool sameKey(std::uint32_t mine, const Relation& other, const KeyColumns& otherColumns, std::uint32_t row) const;
  // Counts each run's rows by partition (run-major into `counts`), noting
  // whether every key is short; false when stopped.
  bool countPartitions(const RowRuns& runs, std::vector<std::size_t>& counts, Workers threads);
  // Writes every row's entry to its partition, in row order within each.
  void scatter(const RowRuns& runs, std::vector<std::size_t>& next, Workers threads);
  // Sorts each partition's entries by bucket, keeping row order within one.
  void sortBuckets(Workers threads);
  // Whether to go on after a parallel step (see RowGroups::goOn).
  bool goOn(Workers threads);

  const Relation& relation;
  KeyColumns columns;
  bool shortKeys = true;
  unsigned shift = 64;                       // a hash's partition is its top bits
  std::vector<std::size_t> partitionStart;   // entries of p: [start[p], start[p + 1])
  std::vector<std::size_t> bucketBase;       // by partition: its first bucket in bucketStarts
  std::vector<std::uint64_t> bucketMask;     // by partition: its buckets less one (a power of two less one)
  UnsetArray<Entry> entries;                 // partition after partition, bucket after bucket
  UnsetArray<std::uint32_t> bucketStarts;    // bucket b's entries: [starts[b], starts[b + 1])
  bool outOfMemory = false;
  bool stopped_ = false;
};
