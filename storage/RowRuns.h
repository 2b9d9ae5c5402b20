#pragma once
// Rows 0 .. rows - 1 split into runs, one task each, for a step on several
// threads: two runs a thread at least, so that a thread that starts late or
// runs slow holds the others up by half a run at most (with one run a
// thread, or runs of a fixed length that leave one thread a run more, the
// step takes twice as long); runs of at least `fewest` rows, so that a task
// is worth handing out, and of at most `most`, where a run's work space must
// stay small. The runs are as equal as can be.

#include <algorithm>
#include <cstddef>
#include <utility>

#include "storage/Workers.h"

class RowRuns {
 public:
  RowRuns(std::size_t rows, Workers workers, std::size_t fewest, std::size_t most) : rows(rows) {
    most = std::max<std::size_t>(most, 1);
    std::size_t wanted = std::max<std::size_t>(2 * std::size_t{workers.count()}, (rows + most - 1) / most);
    runs = std::max<std::size_t>(1, std::min(wanted, rows / std::max<std::size_t>(fewest, 1)));
  }
  // The runs of a pass that keeps no work space a run: of 4 Ki to 64 Ki rows.
  static RowRuns ofPass(std::size_t rows, Workers workers) {
    return RowRuns(rows, workers, std::size_t{1} << 12, std::size_t{1} << 16);
  }
  // All rows in one run.
  static RowRuns whole(std::size_t rows) { return RowRuns(rows, 1, rows, rows); }

  std::size_t count() const { return runs; }
  std::size_t begin(std::size_t run) const { return run * rows / runs; }
  std::size_t end(std::size_t run) const { return (run + 1) * rows / runs; }
  std::pair<std::size_t, std::size_t> bounds(std::size_t run) const { return {begin(run), end(run)}; }

 private:
  std::size_t rows;
  std::size_t runs;
};
