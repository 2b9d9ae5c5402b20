// The pairs of a join on keys: the right rows in a JoinTable, then every
// left row looked up in it on the threads. The first look-up, split into the
// table's partitions where the operands are large (lookUpAll), keeps each
// left row's first partner. When no left row has a second, which
// is the usual case, those are the pairs (no more rows than left has, so
// nothing to measure); else the pairs are counted and measured against
// memory by a second look-up of every row, and written by a third, each run
// from where the runs before it end, so that they come left-major.
#include <algorithm>
#include <optional>
#include <vector>

#include "engine/Join.h"
#include "engine/JoinTable.h"
#include "engine/MemoryLimit.h"
#include "storage/NullCell.h"
#include "storage/PodArray.h"
#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

namespace {
constexpr std::uint32_t kNoRow = JoinPairs::kNoRow;
constexpr std::size_t kBlock = 1024;
constexpr std::size_t kBucketsAhead = 16;
constexpr std::size_t kRowsAhead = 8;
// Table rows a left row may bring into the cache: a line read in order costs
// a fraction of one missed at random.
constexpr std::size_t kRowsPerLineRead = 8;

// Whether a key cell of row `row` is NULL: such a row has no partner, as a
// comparison with NULL never holds.
bool hasNullKey(const Relation& relation, const std::vector<std::size_t>& columns, std::size_t row) {
  for (std::size_t column : columns) {
    if (isNullAt(relation.getAttributes()[column].getCells(), row)) return true;
  }
  return false;
}

// Calls partners(row, each) for every row of `left` in [begin, end), in
// order, where each(found) calls found(rightRow) for the row's partners in
// right order (none for a row with a NULL key).
template <typename Partners>
void lookUpRows(const Relation& left, const KeyColumns& keys, const JoinTable& table, std::size_t begin,
                std::size_t end, const Partners& partners) {
  // Hashed in blocks on the stack: a thread allocates nothing that could fail.
  std::uint64_t hashes[kBlock];
  for (std::size_t from = begin; from < end; from += kBlock) {
    std::size_t count = std::min(kBlock, end - from);
    hashKeysInto(left, keys, from, from + count, hashes);
    for (std::size_t i = 0; i < count; ++i) {
      if (i + kBucketsAhead < count) table.prefetchBucket(hashes[i + kBucketsAhead]);
      if (i + kRowsAhead < count) table.prefetchRows(hashes[i + kRowsAhead]);
      auto row = static_cast<std::uint32_t>(from + i);
      partners(row, [&](const auto& found) {
        bool nullKey = false, first = true;
        table.forEachMatch(left, keys, row, hashes[i], [&](std::uint32_t right) {
          if (first) nullKey = hasNullKey(left, keys, row);
          first = false;
          if (!nullKey) found(right);
        });
      });
    }
  }
}

// Each left row's first partner (kNoRow for none), and whether any has two.
struct FirstPartners {
  // In large pages (PodArray): written at random, partition by partition,
  // it then takes a fault per 2 MiB rather than per 4 KiB.
  PodArray<std::uint32_t> ofRows;
  bool anyTwice = false;
};

// Calls visit(task, walk) for each task of the look-up of every left row,
// walk(visitRow) calling visitRow(row, each) as lookUpRows does for the
// task's rows: partition by partition, when the table has partitions enough
// for the threads, so that each looks up in a table in its cache; else runs
// of rows. False when memory for the partitioned rows could not be had.
template <typename Visit>
bool lookUpAll(const Relation& left, const KeyColumns& keys, const JoinTable& table, Workers threads,
               const Visit& visit) {
  std::size_t partitions = table.partitionCount();
  // Splitting the left rows, and reading each partition of the table whole,
  // pays only when there are left rows enough to use the lines read.
  auto rowCount = static_cast<std::size_t>(left.getRowCount());
  if (partitions < 2 * std::size_t{threads.count()} || rowCount < table.rowCount() / kRowsPerLineRead) {
    RowRuns runs = RowRuns::ofPass(rowCount, threads);
    runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
      // Not a structured binding: clang 14 cannot capture one in a lambda.
      std::size_t begin = runs.begin(run);
      std::size_t end = runs.end(run);
      visit(run, [&](const auto& visitRow) { lookUpRows(left, keys, table, begin, end, visitRow); });
    });
    return true;
  }
  JoinTable::Probes probes;
  if (!table.splitRows(left, keys, threads, probes)) return false;
  runTasks(threads, partitions, [&](std::size_t p, std::size_t) {
    visit(p, [&](const auto& visitRow) { table.forEachProbe(left, keys, probes, p, visitRow); });
  });
  return true;
}

std::optional<FirstPartners> firstPartners(const Relation& left, const KeyColumns& keys, const JoinTable& table,
                                           Workers threads) {
  FirstPartners firsts;
  auto rowCount = static_cast<std::size_t>(left.getRowCount());
  if (!firsts.ofRows.reserve(rowCount)) return std::nullopt;
  firsts.ofRows.extend(rowCount);
  std::size_t tasks = std::max(table.partitionCount(), RowRuns::ofPass(rowCount, threads).count());
  std::vector<std::uint8_t> twice(tasks, 0);  // by task of lookUpAll
  bool done = lookUpAll(left, keys, table, threads, [&](std::size_t task, const auto& walk) {
    bool again = false;
    walk([&](std::uint32_t row, const auto& each) {
      std::uint32_t first = kNoRow;
      each([&](std::uint32_t right) {
        again = again || first != kNoRow;
        if (first == kNoRow) first = right;
      });
      firsts.ofRows[row] = first;
    });
    twice[task] = again;
  });
  if (!done) return std::nullopt;
  firsts.anyTwice = std::find(twice.begin(), twice.end(), 1) != twice.end();
  return firsts;
}

// Where each run's pairs start, and (last) how many there are.
std::vector<std::size_t> runOffsets(const std::vector<std::size_t>& pairsInRun) {
  std::vector<std::size_t> offsets(pairsInRun.size() + 1, 0);
  for (std::size_t run = 0; run < pairsInRun.size(); ++run) offsets[run + 1] = offsets[run] + pairsInRun[run];
  return offsets;
}

// The pairs when no left row has two partners: each left row with its one,
// and, with `keepUnmatched`, a row without one beside kNoRow.
JoinPairs singlePairs(FirstPartners firsts, bool keepUnmatched, Workers threads) {
  std::size_t rowCount = firsts.ofRows.size();
  RowRuns runs = RowRuns::ofPass(rowCount, threads);
  std::vector<std::size_t> pairsInRun(runs.count(), 0);
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    for (std::size_t row = runs.begin(run); row < runs.end(run); ++row) {
      pairsInRun[run] += keepUnmatched || firsts.ofRows[row] != kNoRow;
    }
  });
  std::vector<std::size_t> offsets = runOffsets(pairsInRun);
  JoinPairs pairs;
  pairs.leftInOrder = offsets.back() == rowCount;  // at most once each, in order: every one of them
  pairs.left = UnsetArray<std::uint32_t>(offsets.back());
  pairs.right = UnsetArray<std::uint32_t>(offsets.back());
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    std::size_t at = offsets[run];
    for (std::size_t row = runs.begin(run); row < runs.end(run); ++row) {
      if (firsts.ofRows[row] == kNoRow && !keepUnmatched) continue;
      pairs.left[at] = static_cast<std::uint32_t>(row);
      pairs.right[at++] = firsts.ofRows[row];
    }
  });
  return pairs;
}

std::size_t rowBytes(const Relation& relation, const std::vector<std::size_t>& columns, std::size_t row) {
  std::size_t bytes = 0;
  for (std::size_t column : columns) {
    // A number costs its value, whatever its print's length.
    const CellColumn& cells = relation.getAttributes()[column].getCells();
    bytes += cells.holdsNumbers() ? sizeof(std::int64_t) : cellAt(cells, row).size();
  }
  return bytes;
}

std::vector<std::size_t> allColumns(const Relation& relation) {
  std::vector<std::size_t> columns(relation.getAttributes().size());
  for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = i;
  return columns;
}

// What the joined rows of a run number and cost (SIZE_MAX bytes when that
// overflows).
struct RunSize {
  std::size_t rows = 0;
  std::size_t bytes = 0;
  bool overflow = false;
};

// Each left row with every partner, in right order; nullopt when the result
// would not fit in memory (the statement is then abandoned).
std::optional<JoinPairs> manyPairs(const Relation& left, const Relation& right, const KeyColumns& keys,
                                   const JoinTable& table, const std::vector<std::size_t>& rightKept,
                                   const RowRuns& runs, bool keepUnmatched, DBEngine& engine) {
  Workers threads = engine.workers();
  std::vector<std::size_t> leftColumns = allColumns(left);
  std::vector<RunSize> sizes(runs.count());
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    RunSize& size = sizes[run];
    lookUpRows(left, keys, table, runs.begin(run), runs.end(run), [&](std::uint32_t row, const auto& each) {
      std::size_t partners = 0, bytes = 0;
      each([&](std::uint32_t partner) {
        ++partners;
        bytes += rowBytes(right, rightKept, partner);
      });
      std::size_t leftBytes = rowBytes(left, leftColumns, row);
      if (partners == 0) {
        if (!keepUnmatched) return;
        partners = 1;  // kept alone, beside a NULL of one byte in each right column
        bytes = rightKept.size();
      }
      std::size_t leftPart = 0;
      size.overflow |= __builtin_mul_overflow(leftBytes, partners, &leftPart);
      size.overflow |= __builtin_add_overflow(size.bytes, leftPart + bytes, &size.bytes);
      size.rows += partners;
    });
  });
  std::vector<std::size_t> pairsInRun(runs.count());
  std::size_t bytes = 0;
  bool overflow = false;
  for (std::size_t run = 0; run < runs.count(); ++run) {
    pairsInRun[run] = sizes[run].rows;
    overflow |= sizes[run].overflow || __builtin_add_overflow(bytes, sizes[run].bytes, &bytes);
  }
  std::vector<std::size_t> offsets = runOffsets(pairsInRun);
  std::size_t cells = 0;
  overflow |= __builtin_mul_overflow(offsets.back(), leftColumns.size() + rightKept.size(), &cells);
  if (refuseBeyondMemory(overflow ? SIZE_MAX : resultBytes(cells, bytes), engine)) return std::nullopt;
  JoinPairs pairs{UnsetArray<std::uint32_t>(offsets.back()), UnsetArray<std::uint32_t>(offsets.back())};
  pairs.leftInOrder = keepUnmatched && offsets.back() == static_cast<std::size_t>(left.getRowCount());
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    std::size_t at = offsets[run];
    lookUpRows(left, keys, table, runs.begin(run), runs.end(run), [&](std::uint32_t row, const auto& each) {
      std::size_t before = at;
      each([&](std::uint32_t partner) {
        pairs.left[at] = row;
        pairs.right[at++] = partner;
      });
      if (at > before || !keepUnmatched) return;
      pairs.left[at] = row;
      pairs.right[at++] = kNoRow;
    });
  });
  return pairs;
}
}  // namespace

std::optional<JoinPairs> equiJoinPairs(const Relation& left, const Relation& right, const SharedColumns& keys,
                                       const std::vector<std::size_t>& rightKept, bool keepUnmatchedLeft,
                                       DBEngine& engine) {
  JoinTable table(right, keys.inOther, engine.operatorWorkers());
  if (table.failed()) {
    if (!table.stopped()) refuseOutOfMemory(engine);
    return std::nullopt;
  }
  Workers threads = engine.workers();
  std::optional<FirstPartners> firsts = firstPartners(left, keys.inFrom, table, threads);
  if (!firsts) {
    refuseOutOfMemory(engine);
    return std::nullopt;
  }
  if (!firsts->anyTwice) return singlePairs(std::move(*firsts), keepUnmatchedLeft, threads);
  RowRuns runs = RowRuns::ofPass(static_cast<std::size_t>(left.getRowCount()), threads);
  return manyPairs(left, right, keys.inFrom, table, rightKept, runs, keepUnmatchedLeft, engine);
}
