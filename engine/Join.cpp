// Natural, semi and anti joins by hashing. The semi and anti joins group the
// right relation's rows by their shared cells once, and every left row looks
// its group up; the natural join finds its pairs in a JoinTable (see
// EquiJoinPairs.cpp).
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

std::vector<std::size_t> allColumns(const Relation& relation) {
  std::vector<std::size_t> columns(relation.getAttributes().size());
  for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = i;
  return columns;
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
