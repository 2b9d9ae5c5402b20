#include "engine/RowGroups.h"

#include <algorithm>

#include "storage/WorkerThreads.h"

namespace {
// Fewer rows than this are grouped by one table, on one thread.
constexpr std::size_t kFewestRowsToSplit = std::size_t{1} << 17;
constexpr std::size_t kPrefetchAhead = 16;
constexpr std::size_t kMostPartitions = 256;
constexpr std::size_t kRowsPerPartition = std::size_t{1} << 15;

// Every row's hash, and whether every key is short (shortKeyColumn), found
// in the same pass over the cells.
struct RowHashes {
  UnsetArray<std::uint64_t> ofRows;
  bool shortKeys = true;
};

RowHashes allHashes(const Relation& relation, const KeyColumns& columns, Workers threads) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  RowHashes hashes{UnsetArray<std::uint64_t>(rowCount)};
  RowRuns runs = RowRuns::ofPass(rowCount, threads);
  std::vector<std::uint8_t> shortRuns(runs.count());
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    auto [begin, end] = runs.bounds(run);
    hashKeysInto(relation, columns, begin, end, hashes.ofRows.data() + begin);
    shortRuns[run] = shortKeyColumn(relation, columns, begin, end);
  });
  hashes.shortKeys = std::find(shortRuns.begin(), shortRuns.end(), 0) == shortRuns.end();
  return hashes;
}

// Two partitions a thread, and more for many rows, so that a partition's
// table stays near the processor's cache; a power of two; one for a small
// relation.
unsigned partitionBits(std::size_t rowCount, Workers threads) {
  if (threads.count() <= 1 || rowCount < kFewestRowsToSplit) return 0;
  unsigned bits = 1;
  std::size_t wanted = std::max<std::size_t>(2 * std::size_t{threads.count()}, rowCount / kRowsPerPartition);
  while ((std::size_t{1} << bits) < std::min<std::size_t>(kMostPartitions, wanted)) ++bits;
  return bits;
}

// Grouping runs apart takes runs of at least these many rows; and at most two
// a thread, since merging costs a table's groups a run.
constexpr std::size_t kFewestRowsApart = std::size_t{1} << 13;

// A run of more groups than this makes merging cost more than partitioning.
std::size_t mostGroupsOfRun(const RowRuns& runs, std::size_t rowCount) { return rowCount / runs.count() / 16; }

// A table of the rows of one run, and each row's group in it; false, as soon
// as they pass `mostGroups`, when the run holds more groups than that.
bool groupRun(const Relation& relation, const KeyColumns& columns, std::pair<std::size_t, std::size_t> bounds,
              std::size_t mostGroups, std::vector<KeyGroups>& tables, UnsetArray<std::uint32_t>& rowGroups) {
  auto [begin, end] = bounds;
  tables.emplace_back(relation, columns, 64, shortKeyColumn(relation, columns, begin, end));
  return tables.back().addRows(begin, end, mostGroups, rowGroups.data() + begin);
}
}  // namespace

RowGroups::RowGroups(const Relation& relation, const KeyColumns& columns, std::size_t expectedGroups,
                     Workers threads, Numbering numbering) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  shift = 64 - partitionBits(rowCount, threads);
  // On one thread too, when few groups are expected: runs grouped apart
  // hash, group and count in one pass, where one table takes three.
  bool apart = shift < 64 || (rowCount >= kFewestRowsToSplit && expectedGroups * 16 <= rowCount);
  if (apart && groupRunsApart(relation, columns, threads)) {
    shift = 64;
    return;
  }
  RowHashes hashes = allHashes(relation, columns, threads);
  if (!goOn(threads)) return;
  groupPartitions(relation, columns, expectedGroups, hashes.ofRows.view(), hashes.shortKeys, threads);
  if (stopped_) return;
  outOfMemory = std::any_of(tables.begin(), tables.end(), [](const KeyGroups& table) { return table.failed(); });
  if (outOfMemory) return;
  if (numbering == Numbering::Any && tables.size() > 1) {
    numberByPartition(hashes.ofRows.view(), threads);
  } else {
    numberGroups(hashes.ofRows.view(), threads);
  }
}

namespace {
// The rows of every partition, in row order, partition after partition
// (rows[start[p] .. start[p + 1]) are partition p's): counted by run, then
// scattered, each run to the places its counts reserved.
struct PartitionedRows {
  std::vector<std::size_t> start;
  std::vector<std::uint32_t> rows;
};

// Empty, when `threads` were asked to stop after the rows were counted.
template <typename PartitionOf>
PartitionedRows scatterRows(std::size_t partitions, std::size_t rowCount, const PartitionOf& partitionOf,
                            Workers threads) {
  RowRuns runBounds = RowRuns::ofPass(rowCount, threads);
  std::size_t runs = runBounds.count();
  std::vector<std::size_t> next(runs * partitions, 0);  // run-major: where each run's rows of p go
  runTasks(threads, runs, [&](std::size_t run, std::size_t) {
    auto [begin, end] = runBounds.bounds(run);
    for (std::size_t row = begin; row < end; ++row) ++next[run * partitions + partitionOf(row)];
  });
  if (threads.stopNow()) return {};
  PartitionedRows scattered{std::vector<std::size_t>(partitions + 1, rowCount), std::vector<std::uint32_t>(rowCount)};
  for (std::size_t p = 0, at = 0; p < partitions; ++p) {
    scattered.start[p] = at;
    for (std::size_t run = 0; run < runs; ++run) {
      std::size_t count = next[run * partitions + p];
      next[run * partitions + p] = at;
      at += count;
    }
  }
  runTasks(threads, runs, [&](std::size_t run, std::size_t) {
    auto [begin, end] = runBounds.bounds(run);
    for (std::size_t row = begin; row < end; ++row) {
      scattered.rows[next[run * partitions + partitionOf(row)]++] = static_cast<std::uint32_t>(row);
    }
  });
  return scattered;
}
}  // namespace

void RowGroups::groupPartitions(const Relation& relation, const KeyColumns& columns, std::size_t expectedGroups,
                                std::span<const std::uint64_t> hashes, bool shortKeys, Workers threads) {
  std::size_t partitions = std::size_t{1} << (64 - shift), rowCount = hashes.size();
  tables.reserve(partitions);
  for (std::size_t p = 0; p < partitions; ++p) tables.emplace_back(relation, columns, 0, shortKeys);
  rowGroups = UnsetArray<std::uint32_t>(rowCount);
  if (partitions == 1) {
    tables[0].expect(expectedGroups);
    for (std::size_t row = 0; row < rowCount; ++row) {
      if (row + kPrefetchAhead < rowCount) tables[0].prefetch(hashes[row + kPrefetchAhead]);
      rowGroups[row] = tables[0].add(static_cast<std::uint32_t>(row), hashes[row]);
    }
    return;
  }
  PartitionedRows scattered = scatterRows(
      partitions, rowCount, [&](std::size_t row) { return partitionOf(hashes[row]); }, threads);
  if (!goOn(threads)) return;
  runTasks(threads, partitions, [&](std::size_t p, std::size_t) {
    tables[p].expect(std::min(expectedGroups / partitions, scattered.start[p + 1] - scattered.start[p]));
    for (std::size_t i = scattered.start[p]; i < scattered.start[p + 1]; ++i) {
      if (i + kPrefetchAhead < scattered.start[p + 1]) tables[p].prefetch(hashes[scattered.rows[i + kPrefetchAhead]]);
      std::uint32_t row = scattered.rows[i];
      rowGroups[row] = tables[p].add(row, hashes[row]);
    }
  });
  goOn(threads);
}

// Each run grouped by a table of its own, then the runs merged; false,
// leaving nothing behind, when a run holds too many groups for that to pay.
bool RowGroups::groupRunsApart(const Relation& relation, const KeyColumns& columns, Workers threads) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  RowRuns runs(rowCount, threads, kFewestRowsApart, rowCount);
  std::vector<std::vector<KeyGroups>> runTables(runs.count());  // one table each, made by its own run
  std::vector<std::uint8_t> few(runs.count(), 0);
  rowGroups = UnsetArray<std::uint32_t>(rowCount);
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    few[run] = groupRun(relation, columns, runs.bounds(run), mostGroupsOfRun(runs, rowCount), runTables[run], rowGroups);
  });
  if (!goOn(threads)) return true;
  outOfMemory = std::any_of(runTables.begin(), runTables.end(),
                            [](const std::vector<KeyGroups>& table) { return table[0].failed(); });
  if (outOfMemory) return true;
  if (std::find(few.begin(), few.end(), 0) != few.end()) {
    rowGroups = UnsetArray<std::uint32_t>();
    return false;
  }
  mergeRuns(relation, columns, runs, runTables, threads);
  return true;
}

// The runs' groups added, in run order, to one table, which so numbers them
// by first appearance; each row renumbered, and each group's rows counted on
// the way: each run's, then the runs'.
void RowGroups::mergeRuns(const Relation& relation, const KeyColumns& columns, const RowRuns& runs,
                          const std::vector<std::vector<KeyGroups>>& runTables, Workers threads) {
  bool shortKeys = true;
  for (const std::vector<KeyGroups>& table : runTables) shortKeys = shortKeys && table[0].holdsShortKeys();
  tables.emplace_back(relation, columns, 64, shortKeys);
  std::vector<std::vector<std::uint32_t>> toMerged(runs.count());
  for (std::size_t run = 0; run < runs.count(); ++run) toMerged[run] = tables[0].addGroupsOf(runTables[run][0]);
  outOfMemory = tables[0].failed();
  if (outOfMemory) return;
  // Made here, not on the threads, whose allocations nothing could check.
  std::vector<std::vector<std::uint32_t>> runSizes(runs.count());
  for (std::size_t run = 0; run < runs.count(); ++run) runSizes[run].assign(toMerged[run].size(), 0);
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    auto [begin, end] = runs.bounds(run);
    for (std::size_t row = begin; row < end; ++row) {
      ++runSizes[run][rowGroups[row]];
      rowGroups[row] = toMerged[run][rowGroups[row]];
    }
  });
  if (!goOn(threads)) return;
  firstRows = tables[0].firstRowOfGroups();
  sizes.assign(firstRows.size(), 0);
  for (std::size_t run = 0; run < runs.count(); ++run) {
    for (std::size_t local = 0; local < runSizes[run].size(); ++local) sizes[toMerged[run][local]] += runSizes[run][local];
  }
}

// Each partition numbers its groups by their first rows; one pass over the
// rows in order gives every group its number of first appearance.
void RowGroups::numberGroups(std::span<const std::uint64_t> hashes, Workers threads) {
  numbers.resize(tables.size());
  if (tables.size() == 1) {
    firstRows = tables[0].firstRowOfGroups();
    numbers[0].resize(firstRows.size());
    for (std::uint32_t group = 0; group < firstRows.size(); ++group) numbers[0][group] = group;
    return;
  }
  for (std::size_t p = 0; p < tables.size(); ++p) numbers[p].resize(tables[p].groupCount());
  for (std::uint32_t row = 0; row < rowGroups.size(); ++row) {
    std::size_t p = partitionOf(hashes[row]);
    if (tables[p].firstRowOfGroups()[rowGroups[row]] != row) continue;
    numbers[p][rowGroups[row]] = static_cast<std::uint32_t>(firstRows.size());
    firstRows.push_back(row);
  }
  renumberRows(hashes, threads);
}

void RowGroups::numberByPartition(std::span<const std::uint64_t> hashes, Workers threads) {
  numbers.resize(tables.size());
  for (std::size_t p = 0; p < tables.size(); ++p) {
    firstNumbers.push_back(static_cast<std::uint32_t>(firstRows.size()));
    const std::vector<std::uint32_t>& firsts = tables[p].firstRowOfGroups();
    numbers[p].resize(firsts.size());
    for (std::uint32_t group = 0; group < firsts.size(); ++group) numbers[p][group] = firstNumbers[p] + group;
    firstRows.insert(firstRows.end(), firsts.begin(), firsts.end());
  }
  renumberRows(hashes, threads);
}

void RowGroups::renumberRows(std::span<const std::uint64_t> hashes, Workers threads) {
  RowRuns runs = RowRuns::ofPass(rowGroups.size(), threads);
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    auto [begin, end] = runs.bounds(run);
    for (std::size_t row = begin; row < end; ++row) rowGroups[row] = numbers[partitionOf(hashes[row])][rowGroups[row]];
  });
  goOn(threads);
}

bool RowGroups::goOn(Workers threads) {
  stopped_ = stopped_ || threads.stopNow();
  return !stopped_;
}

std::uint32_t RowGroups::find(const Relation& other, const KeyColumns& otherColumns, std::uint32_t row,
                              std::uint64_t hash) const {
  std::size_t p = partitionOf(hash);
  std::uint32_t local = tables[p].find(other, otherColumns, row, hash);
  // One partition numbers its groups itself; by partition, its first number on.
  if (local == kNoGroup || tables.size() == 1) return local;
  return firstNumbers.empty() ? numbers[p][local] : firstNumbers[p] + local;
}
