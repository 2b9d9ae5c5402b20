// Natural, semi and anti joins by hashing: the right relation's rows are
// grouped by their shared cells once, and every left row looks its group up.
// The natural join sorts the right rows by group (a stable counting sort), so
// a group's rows stand together in right order and each match is a range.
#include "engine/Join.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/CellAt.h"
#include "engine/Gather.h"
#include "engine/KeptRows.h"
#include "engine/KeyGroups.h"
#include "engine/MemoryLimit.h"
#include "engine/RowGroups.h"
#include "engine/UnsetArray.h"
#include "storage/NullCell.h"
#include "storage/RowRuns.h"
#include "storage/WorkerThreads.h"

namespace {
constexpr std::size_t kPrefetchAhead = 16;
constexpr std::uint32_t kNoRow = JoinPairs::kNoRow;

// Whether a key cell of row `row` is NULL: such a row has no partner, as a
// comparison with NULL never holds.
bool hasNullKey(const Relation& relation, const std::vector<std::size_t>& columns, std::size_t row) {
  for (std::size_t column : columns) {
    const CellColumn& cells = relation.getAttributes()[column].getCells();
    if (row < cells.size() && cells.isNull(row)) return true;
  }
  return false;
}

// The group of `right` that each row of `left` agrees with, or kNoGroup (a
// left row with a NULL key, too: only a group of NULL keys could be found for
// it, and NULL matches nothing); runs of left rows are looked up on up to
// `threads` threads.
UnsetArray<std::uint32_t> matchRows(const Relation& left, const SharedColumns& shared,
                                     const RowGroups& rightGroups, Workers threads) {
  auto rowCount = static_cast<std::size_t>(left.getRowCount());
  UnsetArray<std::uint32_t> matches(rowCount);
  RowRuns runs = RowRuns::ofPass(rowCount, threads);
  // Hashed in blocks on the stack: a thread allocates nothing that could fail.
  constexpr std::size_t kBlock = 1024;
  runTasks(threads, runs.count(), [&](std::size_t run, std::size_t) {
    auto [begin, end] = runs.bounds(run);
    std::uint64_t hashes[kBlock];
    for (std::size_t from = begin; from < end; from += kBlock) {
      std::size_t count = std::min(kBlock, end - from);
      hashKeysInto(left, shared.inFrom, from, from + count, hashes);
      for (std::size_t i = 0; i < count; ++i) {
        if (i + kPrefetchAhead < count) rightGroups.prefetch(hashes[i + kPrefetchAhead]);
        std::uint32_t group = rightGroups.find(left, shared.inFrom, static_cast<std::uint32_t>(from + i), hashes[i]);
        if (group != RowGroups::kNoGroup && hasNullKey(left, shared.inFrom, from + i)) group = RowGroups::kNoGroup;
        matches[from + i] = group;
      }
    }
  });
  return matches;
}

// The right rows ordered by group, stable: group g's rows are
// rows[start[g] .. start[g + 1]).
struct RowsByGroup {
  std::vector<std::uint32_t> start;
  std::vector<std::uint32_t> rows;
};

RowsByGroup rowsByGroup(const RowGroups& grouped) {
  std::span<const std::uint32_t> rowGroups = grouped.ofRows();
  RowsByGroup sorted;
  sorted.start.assign(grouped.groupCount() + 1, 0);
  for (std::uint32_t group : rowGroups) ++sorted.start[group + 1];
  for (std::size_t g = 1; g < sorted.start.size(); ++g) sorted.start[g] += sorted.start[g - 1];
  std::vector<std::uint32_t> next(sorted.start.begin(), sorted.start.end() - 1);
  sorted.rows.resize(rowGroups.size());
  for (std::size_t row = 0; row < rowGroups.size(); ++row) {
    sorted.rows[next[rowGroups[row]]++] = static_cast<std::uint32_t>(row);
  }
  return sorted;
}

// Adds the bytes of each row's cells in `columns` to `bytes[place(row)]`.
template <typename Place>
void addRowBytes(const Relation& relation, const std::vector<std::size_t>& columns, std::vector<std::size_t>& bytes,
                 Place place) {
  auto rowCount = static_cast<std::size_t>(relation.getRowCount());
  for (std::size_t column : columns) {
    const CellColumn& cells = relation.getAttributes()[column].getCells();
    for (std::size_t row = 0; row < rowCount; ++row) bytes[place(row)] += cellAt(cells, row).size();
  }
}

std::vector<std::size_t> allColumns(const Relation& relation) {
  std::vector<std::size_t> columns(relation.getAttributes().size());
  for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = i;
  return columns;
}

// The joined rows' count, and what they cost, measured before they are
// built (the cost is SIZE_MAX when it overflows).
struct JoinSize {
  std::size_t rows = 0;
  std::size_t bytes = 0;
};

JoinSize joinSize(const Relation& left, const Relation& right, const std::vector<std::size_t>& rightKept,
                  const UnsetArray<std::uint32_t>& matches, const RowGroups& rightGroups,
                  const RowsByGroup& sorted, bool keepUnmatched) {
  std::vector<std::size_t> leftBytes(matches.size(), 0);
  addRowBytes(left, allColumns(left), leftBytes, [](std::size_t row) { return row; });
  std::vector<std::size_t> groupBytes(rightGroups.groupCount(), 0);
  std::span<const std::uint32_t> rowGroups = rightGroups.ofRows();
  addRowBytes(right, rightKept, groupBytes, [&](std::size_t row) { return rowGroups[row]; });
  JoinSize size;
  bool overflow = false;
  for (std::size_t row = 0; row < matches.size(); ++row) {
    if (matches[row] == RowGroups::kNoGroup) {
      if (!keepUnmatched) continue;
      // kept alone, beside a NULL of one byte in each right column
      ++size.rows;
      overflow |= __builtin_add_overflow(size.bytes, leftBytes[row] + rightKept.size(), &size.bytes);
      continue;
    }
    std::size_t count = sorted.start[matches[row] + 1] - sorted.start[matches[row]];
    std::size_t leftPart = 0;
    overflow |= __builtin_mul_overflow(leftBytes[row], count, &leftPart);
    overflow |= __builtin_add_overflow(size.bytes, leftPart + groupBytes[matches[row]], &size.bytes);
    size.rows += count;
  }
  std::size_t cells = 0;
  overflow |= __builtin_mul_overflow(size.rows, left.getAttributes().size() + rightKept.size(), &cells);
  size.bytes = overflow ? SIZE_MAX : resultBytes(cells, size.bytes);
  return size;
}

// When no two right rows agree, each left row meets at most one: the joined
// rows are no more than the operands hold, and need no measuring.
// Runs of left rows count their matches, then write their pairs from where
// the runs before them end, so the pairs come in left order. `keepUnmatched`:
// a left row without a match is paired with kNoRow.
JoinPairs uniquePairs(const UnsetArray<std::uint32_t>& matches, const RowGroups& rightGroups, bool keepUnmatched,
                      Workers threads) {
  RowRuns runBounds = RowRuns::ofPass(matches.size(), threads);
  std::size_t runs = runBounds.count();
  std::vector<std::size_t> ends(runs + 1, 0);
  runTasks(threads, runs, [&](std::size_t run, std::size_t) {
    for (std::size_t row = runBounds.begin(run); row < runBounds.end(run); ++row) {
      ends[run + 1] += keepUnmatched || matches[row] != RowGroups::kNoGroup;
    }
  });
  for (std::size_t run = 0; run < runs; ++run) ends[run + 1] += ends[run];
  JoinPairs pairs{UnsetArray<std::uint32_t>(ends[runs]), UnsetArray<std::uint32_t>(ends[runs])};
  // At most once each, in order: as many as there are left rows is all of them.
  pairs.leftInOrder = ends[runs] == matches.size();
  const std::vector<std::uint32_t>& firstRows = rightGroups.firstRowOfGroups();
  runTasks(threads, runs, [&](std::size_t run, std::size_t) {
    std::size_t at = ends[run];
    for (std::size_t row = runBounds.begin(run); row < runBounds.end(run); ++row) {
      bool matched = matches[row] != RowGroups::kNoGroup;
      if (!matched && !keepUnmatched) continue;
      pairs.left[at] = static_cast<std::uint32_t>(row);
      pairs.right[at++] = matched ? firstRows[matches[row]] : kNoRow;
    }
  });
  return pairs;
}

// Each left row with every right row of its group, in right order; nullopt
// when the result would not fit in memory (the statement is then abandoned).
std::optional<JoinPairs> groupPairs(const Relation& left, const Relation& right,
                                    const std::vector<std::size_t>& rightKept,
                                    const UnsetArray<std::uint32_t>& matches, const RowGroups& rightGroups,
                                    bool keepUnmatched, DBEngine& engine) {
  RowsByGroup sorted = rowsByGroup(rightGroups);
  JoinSize size = joinSize(left, right, rightKept, matches, rightGroups, sorted, keepUnmatched);
  if (refuseBeyondMemory(size.bytes, engine)) return std::nullopt;
  JoinPairs pairs{UnsetArray<std::uint32_t>(size.rows), UnsetArray<std::uint32_t>(size.rows)};
  pairs.leftInOrder = keepUnmatched && size.rows == matches.size();  // each left row at least once
  std::size_t at = 0;
  for (std::size_t row = 0; row < matches.size(); ++row) {
    if (matches[row] == RowGroups::kNoGroup) {
      if (!keepUnmatched) continue;
      pairs.left[at] = static_cast<std::uint32_t>(row);
      pairs.right[at++] = kNoRow;
      continue;
    }
    for (std::uint32_t i = sorted.start[matches[row]]; i < sorted.start[matches[row] + 1]; ++i, ++at) {
      pairs.left[at] = static_cast<std::uint32_t>(row);
      pairs.right[at] = sorted.rows[i];
    }
  }
  return pairs;
}

// Rows kept by a semi or anti join: those whose match is (or is not) found;
// none when the right rows' groups could not be made (RowGroups::failed).
// `grouping` are the threads that group them.
std::optional<Relation> filterByMatch(const Relation& left, const Relation& right, bool keepMatched,
                                      Workers threads, Workers grouping) {
  SharedColumns shared = sharedColumns(left, right);
  auto rowCount = static_cast<std::size_t>(left.getRowCount());
  if (shared.inFrom.empty()) {
    bool all = (right.getRowCount() > 0) == keepMatched;
    UnsetArray<std::uint32_t> kept = keptRows(all ? rowCount : 0, threads, [](std::size_t) { return true; });
    return left.withRows(kTempName, kept.view(), threads);
  }
  RowGroups rightGroups(right, shared.inOther, 1024, grouping, RowGroups::Numbering::Any);
  if (rightGroups.failed()) return std::nullopt;
  UnsetArray<std::uint32_t> matches = matchRows(left, shared, rightGroups, threads);
  UnsetArray<std::uint32_t> kept = keptRows(rowCount, threads, [&](std::size_t row) {
    return (matches[row] != RowGroups::kNoGroup) == keepMatched;
  });
  return left.withRows(kTempName, kept.view(), threads);
}
}  // namespace

std::optional<JoinPairs> equiJoinPairs(const Relation& left, const Relation& right, const SharedColumns& keys,
                                       const std::vector<std::size_t>& rightKept, bool keepUnmatchedLeft,
                                       DBEngine& engine) {
  Workers threads = engine.workers();
  RowGroups rightGroups(right, keys.inOther, static_cast<std::size_t>(right.getRowCount()),
                        engine.operatorWorkers(), RowGroups::Numbering::Any);
  if (rightGroups.failed()) {
    if (!rightGroups.stopped()) refuseOutOfMemory(engine);
    return std::nullopt;
  }
  UnsetArray<std::uint32_t> matches = matchRows(left, keys, rightGroups, threads);
  bool unique = rightGroups.groupCount() == static_cast<std::uint32_t>(right.getRowCount());
  if (unique) return uniquePairs(matches, rightGroups, keepUnmatchedLeft, threads);
  return groupPairs(left, right, rightKept, matches, rightGroups, keepUnmatchedLeft, engine);
}

namespace {
// Each row of `left` beside each row of `right` whose key cells agree,
// left-major: left's columns, then right's `rightKept`.
Relation joinOnKeys(const Relation& left, const Relation& right, const SharedColumns& shared,
                    const std::vector<std::size_t>& rightKept, DBEngine& engine) {
  std::optional<JoinPairs> pairs = equiJoinPairs(left, right, shared, rightKept, false, engine);
  if (!pairs) return Relation(kTempName);
  Workers threads = engine.workers();
  Relation joined = leftRowsOf(left, *pairs, threads);
  for (std::size_t column : rightKept) {
    joined.mutableAttributes().push_back(gatherColumn(right.getAttributes()[column], pairs->right.view(), threads));
  }
  return joined;
}
}  // namespace

Relation leftRowsOf(const Relation& left, const JoinPairs& pairs, Workers threads) {
  if (!pairs.leftInOrder) return left.withRows(kTempName, pairs.left.view(), threads);
  Relation rows(kTempName, left.emptyAttributes());
  for (std::size_t i = 0; i < left.getAttributes().size(); ++i) {
    rows.mutableAttributes()[i].getCells().appendColumn(left.getAttributes()[i].getCells(), threads);
  }
  return rows;
}

Relation naturalJoin(const Relation& left, const Relation& right, DBEngine& engine) {
  SharedColumns shared = sharedColumns(left, right);
  if (shared.inFrom.empty()) return engine.crossProduct(left, right);
  return joinOnKeys(left, right, shared, columnsNotIn(right, left), engine);
}

Relation equiJoin(const Relation& left, const Relation& right, const std::vector<std::size_t>& leftKeys,
                  const std::vector<std::size_t>& rightKeys, DBEngine& engine) {
  if (leftKeys.empty()) return engine.crossProduct(left, right);
  return joinOnKeys(left, right, SharedColumns{leftKeys, rightKeys}, allColumns(right), engine);
}

namespace {
Relation filterOrRefuse(const Relation& left, const Relation& right, bool keepMatched, DBEngine& engine) {
  std::optional<Relation> kept = filterByMatch(left, right, keepMatched, engine.workers(), engine.operatorWorkers());
  if (kept) return std::move(*kept);
  if (!engine.halted()) refuseOutOfMemory(engine);  // else stopped: the statement halts as cancelled
  return Relation(kTempName);
}
}  // namespace

Relation semiJoin(const Relation& left, const Relation& right, Workers threads) {
  return filterByMatch(left, right, true, threads, threads).value_or(Relation(kTempName));
}

Relation antiJoin(const Relation& left, const Relation& right, Workers threads) {
  return filterByMatch(left, right, false, threads, threads).value_or(Relation(kTempName));
}

Relation semiJoin(const Relation& left, const Relation& right, DBEngine& engine) {
  return filterOrRefuse(left, right, true, engine);
}

Relation antiJoin(const Relation& left, const Relation& right, DBEngine& engine) {
  return filterOrRefuse(left, right, false, engine);
}
