#pragma once
// Folding a column into one accumulator per group, on several threads: runs
// of rows fold into accumulators of their own, which are then combined in
// run order, so that a result that depends on order (the first of equal
// cells) is the same for every thread count.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

// The fewest rows a run folds.
inline constexpr std::size_t kRowsPerFold = std::size_t{1} << 14;

// The runs that folding `rowCount` rows into `groupCount` groups uses (see
// RowRuns): one when the runs' accumulators would outweigh the rows.
inline RowRuns foldRuns(std::size_t rowCount, std::size_t groupCount, Workers threads) {
  RowRuns runs(rowCount, threads, kRowsPerFold, rowCount);
  if (threads.count() <= 1 || groupCount * runs.count() > rowCount) return RowRuns::whole(rowCount);
  return runs;
}

// For each group, `initial` folded with fold(accumulator, row) over the
// group's rows (rowGroups[row] is each row's group), in row order within a
// run; runs combined by combine(into, from), earlier runs into.
template <typename Accumulator, typename Fold, typename Combine>
std::vector<Accumulator> foldByGroup(std::span<const std::uint32_t> rowGroups, std::size_t groupCount,
                                     Workers threads, Accumulator initial, const Fold& fold,
                                     const Combine& combine) {
  RowRuns runs = foldRuns(rowGroups.size(), groupCount, threads);
  std::vector<std::vector<Accumulator>> partial(runs.count(), std::vector<Accumulator>(groupCount, initial));
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    for (std::size_t row = runs.begin(run); row < runs.end(run); ++row) fold(partial[run][rowGroups[row]], row);
  });
  for (std::size_t run = 1; run < runs.count(); ++run) {
    for (std::size_t group = 0; group < groupCount; ++group) combine(partial[0][group], partial[run][group]);
  }
  return std::move(partial[0]);
}
