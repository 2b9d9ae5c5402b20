#pragma once
// Folding a column into one accumulator per group, on several threads: runs
// of rows fold into accumulators of their own, which are then combined in
// run order, so that a result that depends on order (the first of equal
// cells) is the same for every thread count.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "storage/WorkerThreads.h"

// The fewest rows a run folds.
inline constexpr std::size_t kRowsPerFold = std::size_t{1} << 14;

// The runs that folding `rowCount` rows into `groupCount` groups uses: two a
// thread, so that a slow thread holds the others up by half a run at most;
// one when the runs' accumulators would outweigh the rows.
inline std::size_t foldRuns(std::size_t rowCount, std::size_t groupCount, Workers threads) {
  std::size_t runs = std::min<std::size_t>(2 * std::size_t{threads.count()}, (rowCount + kRowsPerFold - 1) / kRowsPerFold);
  if (threads.count() <= 1 || runs <= 1 || groupCount * runs > rowCount) return 1;
  return runs;
}

// For each group, `initial` folded with fold(accumulator, row) over the
// group's rows (rowGroups[row] is each row's group), in row order within a
// run; runs combined by combine(into, from), earlier runs into.
template <typename Accumulator, typename Fold, typename Combine>
std::vector<Accumulator> foldByGroup(const std::vector<std::uint32_t>& rowGroups, std::size_t groupCount,
                                     Workers threads, Accumulator initial, const Fold& fold,
                                     const Combine& combine) {
  std::size_t runs = foldRuns(rowGroups.size(), groupCount, threads);
  std::vector<std::vector<Accumulator>> partial(runs, std::vector<Accumulator>(groupCount, initial));
  runTasks(threads, runs, [&](std::size_t run, std::size_t) {
    std::size_t begin = run * rowGroups.size() / runs, end = (run + 1) * rowGroups.size() / runs;
    for (std::size_t row = begin; row < end; ++row) fold(partial[run][rowGroups[row]], row);
  });
  for (std::size_t run = 1; run < runs; ++run) {
    for (std::size_t group = 0; group < groupCount; ++group) combine(partial[0][group], partial[run][group]);
  }
  return std::move(partial[0]);
}
