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
// A key of one cell of at most eight bytes (or a number) is told apart by its
// hash and its length alone (see hashCell and shortKeyLength in KeyGroups),
// so such look-ups never read the right operand's cells. The relation must outlive the table and stay unchanged.

#include <cstdint>
#include <vector>

#include "engine/CellAt.h"
#include "engine/KeyGroups.h"
#include "engine/ShortWord.h"
#include "engine/UnsetArray.h"
#include "storage/PodArray.h"
#include "storage/Relation.h"
#include "storage/RowRuns.h"

class JoinTable {
  struct Entry {
    std::uint64_t hash = 0;
    std::uint32_t row = 0;
    std::uint32_t length = 0;  // the key cell's length, for short keys; kNeverMatches
  };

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
    ShortKeyLength key{0, true};
    if (shortKeys) key = shortKeyLength(other.getAttributes()[otherColumns[0]].getCells(), row);
    if (!key.fits) return;
    matchesOf(other, otherColumns, Entry{hash, row, key.length}, found);
  }

  // For a caller probing many rows, to hide the memory accesses: ask for
  // the bucket of a hash some rows ahead (prefetchBucket), then, once that
  // has come, for its rows (prefetchRows).
  void prefetchBucket(std::uint64_t hash) const { __builtin_prefetch(bucketStarts.data() + bucketOf(hash)); }
  void prefetchRows(std::uint64_t hash) const { __builtin_prefetch(entries.data() + bucketStarts[bucketOf(hash)]); }

  // The rows of another relation split into this table's partitions, for
  // looking them up partition by partition, each partition's table then in
  // the processor's cache (forEachProbe). Worth it only when there are many
  // partitions (partitionCount).
  struct Probes {
    PodArray<Entry> entries;
    std::vector<std::size_t> start;  // by partition
  };
  std::size_t partitionCount() const { return partitionStart.size() - 1; }
  std::size_t rowCount() const { return entries.size(); }
  // The rows of `other` in `otherColumns` so split, on up to `threads`
  // threads; false when memory for them could not be had, or `threads` were
  // asked to stop.
  bool splitRows(const Relation& other, const KeyColumns& otherColumns, Workers threads, Probes& into) const;
  // Calls visit(row, each) for every row of `other` in partition p of
  // `probes`, in row order, where each(found) calls found(partner) for the
  // row's partners in row order: none for a row with a NULL key cell.
  template <typename Visit>
  void forEachProbe(const Relation& other, const KeyColumns& otherColumns, const Probes& probes, std::size_t p,
                    const Visit& visit) const {
    bringIntoCache(p);
    for (std::size_t i = probes.start[p]; i < probes.start[p + 1]; ++i) {
      const Entry& probe = probes.entries[i];
      visit(probe.row, [&](const auto& found) { matchesOf(other, otherColumns, probe, found); });
    }
  }

 private:
  static constexpr std::uint32_t kNeverMatches = UINT32_MAX;  // a probe's length when a key cell is NULL

  template <typename Found>
  void matchesOf(const Relation& other, const KeyColumns& otherColumns, const Entry& probe, const Found& found) const {
    if (probe.length == kNeverMatches) return;
    std::size_t bucket = bucketOf(probe.hash);
    for (std::uint32_t i = bucketStarts[bucket], end = bucketStarts[bucket + 1]; i < end; ++i) {
      const Entry& entry = entries[i];
      if (entry.hash != probe.hash) continue;
      if (shortKeys ? entry.length == probe.length : sameKey(entry.row, other, otherColumns, probe.row)) {
        found(entry.row);
      }
    }
  }
  // Reads partition p's entries and buckets in order, a line at a time, so
  // that the look-ups that follow find them in the cache: a stream of reads
  // costs a fraction of the misses that looking up at random would take.
  void bringIntoCache(std::size_t p) const;
  std::size_t partitionOf(std::uint64_t hash) const { return shift == 64 ? 0 : hash >> shift; }
  std::size_t bucketOf(std::uint64_t hash) const {
    std::size_t p = partitionOf(hash);
    return bucketBase[p] + (hash & bucketMask[p]);
  }
  bool sameKey(std::uint32_t mine, const Relation& other, const KeyColumns& otherColumns, std::uint32_t row) const;
  // The entries of `source`'s rows by their cells in `keys`, partition after
  // partition, each in row order; `probing`: as probes, a row with a NULL
  // key cell never matching. Sets *allShort to whether every key is short.
  // False when memory could not be had, or stopped.
  bool split(const Relation& source, const KeyColumns& keys, bool probing, Workers threads, PodArray<Entry>& into,
             std::vector<std::size_t>& starts, bool* allShort) const;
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
  // In large pages (PodArray): a look-up at random then seldom misses the
  // processor's table of pages.
  PodArray<Entry> entries;                   // partition after partition, bucket after bucket
  PodArray<std::uint32_t> bucketStarts;      // bucket b's entries: [starts[b], starts[b + 1])
  bool outOfMemory = false;
  bool stopped_ = false;
};
