// Building the table takes four passes, each on the threads: the rows'
// hashes counted by partition, run by run; every row's entry scattered to
// its partition (each run to the places its counts reserved, so a
// partition's entries stay in row order); then each partition, on one
// thread, counted by bucket and its entries placed bucket after bucket (a
// stable counting sort through a work space of the thread's own). Hashes are
// worked out twice rather than kept: a short key's costs less than a pass
// over a stored array of them. The rows to look up are split the same way
// (splitRows), so that each partition's look-ups meet a table in the cache.
#include "engine/JoinTable.h"

#include <algorithm>
#include <cstring>

#include "storage/MemoryGuard.h"
#include "storage/NullCell.h"
#include "storage/SameCell.h"
#include "storage/WorkerThreads.h"

namespace {
constexpr std::size_t kBlock = 1024;
constexpr std::size_t kMostPartitions = 256;
// Rows of a partition at most, as far as kMostPartitions allows: its entries,
// work space and buckets stay near a processor's own cache while sorted.
constexpr std::size_t kRowsPerPartition = std::size_t{1} << 15;

// Rows of a bucket, about: a look-up reads one line of entries.
constexpr std::size_t kRowsPerBucket = 1;

unsigned partitionBits(std::size_t rowCount) {
  unsigned bits = 0;
  while ((std::size_t{1} << bits) < kMostPartitions && (rowCount >> bits) > kRowsPerPartition) ++bits;
  return bits;
}

bool hasNullKey(const Relation& relation, const KeyColumns& columns, std::size_t row) {
  for (std::size_t column : columns) {
    if (isNullAt(relation.getAttributes()[column].getCells(), row)) return true;
  }
  return false;
}

std::size_t bucketsFor(std::size_t rows) {
  std::size_t buckets = 1;
  while (buckets < rows) buckets *= 2;
  return buckets;
}
}  // namespace

JoinTable::JoinTable(const Relation& relation, const KeyColumns& columns, Workers threads)
    : relation(relation), columns(columns) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  shift = 64 - partitionBits(rowCount);
  // Entries and their work space, and buckets (fewer than twice the rows).
  if (!memoryAllows(rowCount * (2 * sizeof(Entry) + 2 * sizeof(std::uint32_t)))) {
    outOfMemory = true;
    return;
  }
  if (!split(relation, columns, false, threads, entries, partitionStart, &shortKeys)) {
    outOfMemory = !threads.stopNow();
    stopped_ = !outOfMemory;
    return;
  }
  sortBuckets(threads);
  if (!outOfMemory) goOn(threads);
}

bool JoinTable::splitRows(const Relation& other, const KeyColumns& otherColumns, Workers threads,
                          Probes& into) const {
  return split(other, otherColumns, true, threads, into.entries, into.start, nullptr);
}

bool JoinTable::split(const Relation& source, const KeyColumns& keys, bool probing, Workers threads,
                      PodArray<Entry>& into, std::vector<std::size_t>& starts, bool* allShort) const {
  auto rowCount = static_cast<std::size_t>(source.getRowCount());
  std::size_t partitions = std::size_t{1} << (64 - shift);
  RowRuns runs = RowRuns::ofPass(rowCount, threads);
  std::vector<std::size_t> next(runs.count() * partitions, 0);  // run-major: where each run's rows of p go
  std::vector<std::uint8_t> shortRuns(runs.count(), 0);
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    auto [begin, end] = runs.bounds(run);
    std::size_t* mine = next.data() + run * partitions;
    std::uint64_t hashes[kBlock];
    for (std::size_t from = begin; from < end; from += kBlock) {
      std::size_t count = std::min(kBlock, end - from);
      hashKeysInto(source, keys, from, from + count, hashes);
      for (std::size_t i = 0; i < count; ++i) ++mine[partitionOf(hashes[i])];
    }
    if (!probing) shortRuns[run] = shortKeyColumn(source, keys, begin, end);
  });
  if (threads.stopNow()) return false;
  bool lengths = probing ? shortKeys : std::find(shortRuns.begin(), shortRuns.end(), 0) == shortRuns.end();
  if (allShort != nullptr) *allShort = lengths;
  starts.assign(partitions + 1, rowCount);
  for (std::size_t p = 0, at = 0; p < partitions; ++p) {
    starts[p] = at;
    for (std::size_t run = 0; run < runs.count(); ++run) {
      std::size_t count = next[run * partitions + p];
      next[run * partitions + p] = at;
      at += count;
    }
  }
  if (!into.reserve(rowCount)) return false;
  Entry* out = into.extend(rowCount);
  const CellColumn& keyCells = source.getAttributes()[keys[0]].getCells();
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    auto [begin, end] = runs.bounds(run);
    std::size_t* mine = next.data() + run * partitions;
    std::uint64_t hashes[kBlock];
    for (std::size_t from = begin; from < end; from += kBlock) {
      std::size_t count = std::min(kBlock, end - from);
      hashKeysInto(source, keys, from, from + count, hashes);
      for (std::size_t i = 0; i < count; ++i) {
        std::size_t row = from + i;
        std::uint32_t length = lengths ? shortKeyLength(keyCells, row).length : 0;
        if (probing && hasNullKey(source, keys, row)) length = kNeverMatches;
        out[mine[partitionOf(hashes[i])]++] = Entry{hashes[i], static_cast<std::uint32_t>(row), length};
      }
    }
  });
  return !threads.stopNow();
}

void JoinTable::sortBuckets(Workers threads) {
  std::size_t partitions = partitionStart.size() - 1, largest = 0, buckets = 0;
  bucketBase.resize(partitions);
  bucketMask.resize(partitions);
  for (std::size_t p = 0; p < partitions; ++p) {
    std::size_t rows = partitionStart[p + 1] - partitionStart[p];
    largest = std::max(largest, rows);
    bucketBase[p] = buckets;
    bucketMask[p] = bucketsFor(rows / kRowsPerBucket) - 1;
    buckets += bucketMask[p] + 2;
  }
  if (!bucketStarts.reserve(buckets)) {
    outOfMemory = true;
    return;
  }
  bucketStarts.extend(buckets);
  // Made here, not on the threads, whose allocations nothing could check.
  std::vector<UnsetArray<Entry>> spaces(workerCount(threads, partitions));
  for (UnsetArray<Entry>& space : spaces) space = UnsetArray<Entry>(largest);
  runTasks(threads, partitions, [&](std::size_t p, std::size_t worker) {
    std::size_t begin = partitionStart[p], end = partitionStart[p + 1];
    std::uint32_t* starts = bucketStarts.data() + bucketBase[p];
    std::uint64_t mask = bucketMask[p];
    std::fill(starts, starts + mask + 2, 0);
    for (std::size_t i = begin; i < end; ++i) ++starts[(entries[i].hash & mask) + 1];
    starts[0] = static_cast<std::uint32_t>(begin);
    for (std::size_t b = 1; b <= mask + 1; ++b) starts[b] += starts[b - 1];
    Entry* space = spaces[worker].data();
    // Placed by moving each bucket's start on; afterwards starts[b] holds
    // where bucket b ends, and moving them up a place restores the starts.
    for (std::size_t i = begin; i < end; ++i) space[starts[entries[i].hash & mask]++ - begin] = entries[i];
    std::memmove(starts + 1, starts, (mask + 1) * sizeof(std::uint32_t));
    starts[0] = static_cast<std::uint32_t>(begin);
    std::copy(space, space + (end - begin), entries.data() + begin);
  });
}

void JoinTable::bringIntoCache(std::size_t p) const {
  constexpr std::size_t kLine = 64;
  auto touch = [](const void* from, const void* to) {
    std::uint64_t sum = 0;
    for (auto at = static_cast<const char*>(from); at < static_cast<const char*>(to); at += kLine) {
      sum += static_cast<unsigned char>(*at);
    }
    // Kept, so that the compiler reads the lines.
    volatile std::uint64_t kept = sum;
    (void)kept;
  };
  touch(entries.data() + partitionStart[p], entries.data() + partitionStart[p + 1]);
  touch(bucketStarts.data() + bucketBase[p], bucketStarts.data() + bucketBase[p] + bucketMask[p] + 2);
}

bool JoinTable::sameKey(std::uint32_t mine, const Relation& other, const KeyColumns& otherColumns,
                        std::uint32_t row) const {
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (!sameCell(relation.getAttributes()[columns[i]].getCells(), mine, other.getAttributes()[otherColumns[i]].getCells(),
                  row)) {
      return false;
    }
  }
  return true;
}

bool JoinTable::goOn(Workers threads) {
  stopped_ = stopped_ || threads.stopNow();
  return !stopped_;
}
