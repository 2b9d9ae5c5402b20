#include "engine/RowGroups.h"

#include <algorithm>

#include "storage/WorkerThreads.h"

namespace {
constexpr std::size_t kRowsPerRun = std::size_t{1} << 16;
constexpr std::size_t kPrefetchAhead = 16;
constexpr std::size_t kMostPartitions = 256;

std::size_t runCount(std::size_t rowCount) { return std::max<std::size_t>(1, (rowCount + kRowsPerRun - 1) / kRowsPerRun); }

std::pair<std::size_t, std::size_t> runBounds(std::size_t run, std::size_t rowCount) {
  return {run * kRowsPerRun, std::min(rowCount, (run + 1) * kRowsPerRun)};
}

std::vector<std::uint64_t> allHashes(const Relation& relation, const KeyColumns& columns, unsigned threads) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  std::vector<std::uint64_t> hashes(rowCount);
  runTasks(threads, runCount(rowCount), [&](std::size_t run, std::size_t) {
    auto [begin, end] = runBounds(run, rowCount);
    hashKeysInto(relation, columns, begin, end, hashes.data() + begin);
  });
  return hashes;
}

// Two partitions a thread, a power of two; one for a small relation.
unsigned partitionBits(std::size_t rowCount, unsigned threads) {
  if (threads <= 1 || rowCount < 2 * kRowsPerRun) return 0;
  unsigned bits = 1;
  while ((std::size_t{1} << bits) < std::min<std::size_t>(kMostPartitions, 2 * std::size_t{threads})) ++bits;
  return bits;
}

// A table of the rows of one run, and each row's group in it.
void groupRun(const Relation& relation, const KeyColumns& columns, std::size_t run, std::size_t rowCount,
              std::vector<KeyGroups>& tables, std::vector<std::uint32_t>& rowGroups) {
  auto [begin, end] = runBounds(run, rowCount);
  std::vector<std::uint64_t> hashes = hashKeys(relation, columns, begin, end);
  tables.emplace_back(relation, columns, 64, shortKeyColumn(relation, columns, begin, end));
  for (std::size_t row = begin; row < end; ++row) {
    rowGroups[row] = tables.back().add(static_cast<std::uint32_t>(row), hashes[row - begin]);
  }
}

// Whether the first run of rows falls into few enough groups that grouping
// runs apart and merging their groups costs less than partitioning.
bool fewGroups(const Relation& relation, const KeyColumns& columns) {
  std::vector<KeyGroups> sample;
  std::vector<std::uint32_t> groups(kRowsPerRun);
  groupRun(relation, columns, 0, kRowsPerRun, sample, groups);
  return sample[0].groupCount() < kRowsPerRun / 64;
}
}  // namespace

RowGroups::RowGroups(const Relation& relation, const KeyColumns& columns, std::size_t expectedGroups,
                     unsigned threads, Numbering numbering) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  shift = 64 - partitionBits(rowCount, threads);
  if (shift < 64 && fewGroups(relation, columns)) {
    shift = 64;
    groupRunsApart(relation, columns, threads);
    return;
  }
  std::vector<std::uint64_t> hashes = allHashes(relation, columns, threads);
  groupPartitions(relation, columns, expectedGroups, hashes, threads);
  if (numbering == Numbering::Any && tables.size() > 1) {
    numberByPartition(hashes, threads);
  } else {
    numberGroups(hashes, threads);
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

template <typename PartitionOf>
PartitionedRows scatterRows(std::size_t partitions, std::size_t rowCount, const PartitionOf& partitionOf,
                            unsigned threads) {
  std::size_t runs = runCount(rowCount);
  std::vector<std::size_t> next(runs * partitions, 0);  // run-major: where each run's rows of p go
  runTasks(threads, runs, [&](std::size_t run, std::size_t) {
    auto [begin, end] = runBounds(run, rowCount);
    for (std::size_t row = begin; row < end; ++row) ++next[run * partitions + partitionOf(row)];
  });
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
    auto [begin, end] = runBounds(run, rowCount);
    for (std::size_t row = begin; row < end; ++row) {
      scattered.rows[next[run * partitions + partitionOf(row)]++] = static_cast<std::uint32_t>(row);
    }
  });
  return scattered;
}
}  // namespace

void RowGroups::groupPartitions(const Relation& relation, const KeyColumns& columns, std::size_t expectedGroups,
                                const std::vector<std::uint64_t>& hashes, unsigned threads) {
  std::size_t partitions = std::size_t{1} << (64 - shift), rowCount = hashes.size();
  bool shortKeys = shortKeyColumn(relation, columns);
  tables.reserve(partitions);
  for (std::size_t p = 0; p < partitions; ++p) tables.emplace_back(relation, columns, expectedGroups / partitions, shortKeys);
  rowGroups.resize(rowCount);
  if (partitions == 1) {
    for (std::size_t row = 0; row < rowCount; ++row) {
      if (row + kPrefetchAhead < rowCount) tables[0].prefetch(hashes[row + kPrefetchAhead]);
      rowGroups[row] = tables[0].add(static_cast<std::uint32_t>(row), hashes[row]);
    }
    return;
  }
  PartitionedRows scattered = scatterRows(
      partitions, rowCount, [&](std::size_t row) { return partitionOf(hashes[row]); }, threads);
  runTasks(threads, partitions, [&](std::size_t p, std::size_t) {
    for (std::size_t i = scattered.start[p]; i < scattered.start[p + 1]; ++i) {
      if (i + kPrefetchAhead < scattered.start[p + 1]) tables[p].prefetch(hashes[scattered.rows[i + kPrefetchAhead]]);
      std::uint32_t row = scattered.rows[i];
      rowGroups[row] = tables[p].add(row, hashes[row]);
    }
  });
}

// Each run grouped by a table of its own, then the runs' groups added, in
// run order, to one table, which so numbers them by first appearance.
void RowGroups::groupRunsApart(const Relation& relation, const KeyColumns& columns, unsigned threads) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  std::size_t runs = runCount(rowCount);
  std::vector<std::vector<KeyGroups>> runTables(runs);  // one table each, made by its own run
  rowGroups.resize(rowCount);
  runTasks(threads, runs, [&](std::size_t run, std::size_t) {
    groupRun(relation, columns, run, rowCount, runTables[run], rowGroups);
  });
  bool shortKeys = true;
  for (const std::vector<KeyGroups>& table : runTables) shortKeys = shortKeys && table[0].holdsShortKeys();
  std::vector<KeyGroups> local;
  local.reserve(runs);
  for (std::vector<KeyGroups>& table : runTables) local.push_back(std::move(table[0]));
  tables.emplace_back(relation, columns, 64, shortKeys);
  std::vector<std::vector<std::uint32_t>> toMerged(runs);
  for (std::size_t run = 0; run < runs; ++run) {
    for (std::uint32_t group = 0; group < local[run].groupCount(); ++group) {
      toMerged[run].push_back(tables[0].add(local[run].firstRowOfGroups()[group], local[run].hashOfGroups()[group]));
    }
  }
  runTasks(threads, runs, [&](std::size_t run, std::size_t) {
    auto [begin, end] = runBounds(run, rowCount);
    for (std::size_t row = begin; row < end; ++row) rowGroups[row] = toMerged[run][rowGroups[row]];
  });
  firstRows = tables[0].firstRowOfGroups();
}

// Each partition numbers its groups by their first rows; one pass over the
// rows in order gives every group its number of first appearance.
void RowGroups::numberGroups(const std::vector<std::uint64_t>& hashes, unsigned threads) {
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

void RowGroups::numberByPartition(const std::vector<std::uint64_t>& hashes, unsigned threads) {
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

void RowGroups::renumberRows(const std::vector<std::uint64_t>& hashes, unsigned threads) {
  runTasks(threads, runCount(rowGroups.size()), [&](std::size_t run, std::size_t) {
    auto [begin, end] = runBounds(run, rowGroups.size());
    for (std::size_t row = begin; row < end; ++row) rowGroups[row] = numbers[partitionOf(hashes[row])][rowGroups[row]];
  });
}

std::uint32_t RowGroups::find(const Relation& other, const KeyColumns& otherColumns, std::uint32_t row,
                              std::uint64_t hash) const {
  std::size_t p = partitionOf(hash);
  std::uint32_t local = tables[p].find(other, otherColumns, row, hash);
  // One partition numbers its groups itself; by partition, its first number on.
  if (local == kNoGroup || tables.size() == 1) return local;
  return firstNumbers.empty() ? numbers[p][local] : firstNumbers[p] + local;
}
