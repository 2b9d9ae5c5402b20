#pragma once
// The rows an operator keeps, listed from a test of each row, on several
// threads: runs of rows count what they keep, then write it from where the
// runs before them end, so the list is in row order whatever the threads.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/UnsetArray.h"
#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

// The rows below `rowCount` for which keep(row) holds, ascending; keep is
// called twice a row, from any thread.
template <typename Keep>
UnsetArray<std::uint32_t> keptRows(std::size_t rowCount, Workers threads, const Keep& keep) {
  RowRuns runs = RowRuns::ofPass(rowCount, threads);
  std::vector<std::size_t> ends(runs.count() + 1, 0);
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    std::size_t kept = 0;
    for (std::size_t row = runs.begin(run); row < runs.end(run); ++row) kept += keep(row) ? 1 : 0;
    ends[run + 1] = kept;
  });
  for (std::size_t run = 0; run < runs.count(); ++run) ends[run + 1] += ends[run];
  UnsetArray<std::uint32_t> rows(ends.back());
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    std::size_t at = ends[run];
    for (std::size_t row = runs.begin(run); row < runs.end(run); ++row) {
      if (keep(row)) rows[at++] = static_cast<std::uint32_t>(row);
    }
  });
  return rows;
}
