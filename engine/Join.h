#pragma once
// Joins: rows of two relations matched on the column names they share. A
// row agrees with another when their cells in every shared name are equal
// byte for byte and none of them is NULL (storage/NullCell.h): NULL agrees
// with nothing, not even NULL. A name that stands twice in a relation is
// matched on its first column. Results are named "TEMP"; the operands are
// never changed. Each costs expected time linear in its operands and its
// result.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/DBEngine.h"
#include "engine/Gather.h"
#include "engine/UnsetArray.h"
#include "storage/Relation.h"

// For each row of `left` in order, each row of `right` in order that agrees
// with it: left's columns, then right's columns whose names left lacks.
// Without a shared name, the cross product. A result beyond the machine's
// memory is refused (the statement is abandoned, see refuseBeyondMemory).
// Runs on up to the engine's `threads` setting.
Relation naturalJoin(const Relation& left, const Relation& right, DBEngine& engine);

// The product of `left` and `right` restricted to the pairs whose cells in
// leftKeys[i] and rightKeys[i] are equal byte for byte, for every i, in the
// product's order (each left row in order, its partners in right order):
// left's columns, then all of right's. Without keys, the cross product.
// Refused as naturalJoin is when beyond memory. Expected time linear in the
// operands and the result.
Relation equiJoin(const Relation& left, const Relation& right, const std::vector<std::size_t>& leftKeys,
                  const std::vector<std::size_t>& rightKeys, DBEngine& engine);

// The rows that make each row of a join, by joined row: a left row and a
// right row, or kNoRow for a left row kept without a partner.
struct JoinPairs {
  static constexpr std::uint32_t kNoRow = UINT32_MAX;
  UnsetArray<std::uint32_t> left;
  UnsetArray<std::uint32_t> right;
  // Every left row stands once, in order (left[i] == i): the left columns
  // are copied whole, not gathered.
  bool leftInOrder = false;
};

// Left's columns at pairs.left: copied whole where pairs.leftInOrder.
Relation leftRowsOf(const Relation& left, const JoinPairs& pairs, Workers threads);

// The pairs of equiJoin on `keys` (keys.inFrom of left, keys.inOther of
// right), left-major; with `keepUnmatchedLeft`, a left row that has no
// partner stands in its place paired with kNoRow. `rightKept` are the right
// columns the caller will build, for measuring the result against memory.
// nullopt when the statement was refused for memory or asked to stop.
std::optional<JoinPairs> equiJoinPairs(const Relation& left, const Relation& right, const SharedColumns& keys,
                                       const std::vector<std::size_t>& rightKept, bool keepUnmatchedLeft,
                                       DBEngine& engine);

// The rows of `left` that agree with some row of `right`, in order, with
// left's columns. Without a shared name: all rows when right has a row.
// `threads` as EngineSettings::threads.
Relation semiJoin(const Relation& left, const Relation& right, Workers threads = 1);

// The rows of `left` that agree with no row of `right`, in order, with
// left's columns. Without a shared name: all rows when right has none.
Relation antiJoin(const Relation& left, const Relation& right, Workers threads = 1);

// semiJoin and antiJoin on the engine's threads, which stop when the
// statement is asked to (DBEngine::cancellation). When memory for the right
// rows' groups runs out, the statement is refused (engine/MemoryLimit.h) and
// the result is an empty relation; the Workers forms above give the empty
// relation alone, for callers that test for memory themselves.
Relation semiJoin(const Relation& left, const Relation& right, DBEngine& engine);
Relation antiJoin(const Relation& left, const Relation& right, DBEngine& engine);
