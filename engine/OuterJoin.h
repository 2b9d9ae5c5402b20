#pragma once
// Outer joins: joins in which every row of one operand, or of both, stands
// at least once; where a row has no partner, the other operand's columns are
// NULL (storage/NullCell.h). Rows come as the join's: each left row in order
// with its partners in right order (a left row without one alone, when the
// left operand is kept), then, when the right operand is kept, the right
// rows that met no left row, in right order. Results are named "TEMP"; the
// operands are never changed. Every thread count gives the same rows.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/DBEngine.h"
#include "engine/Join.h"
#include "storage/Relation.h"

// The operand whose every row stands in the result: left, right, or both.
enum class OuterSide { Left, Right, Full };

// The outer join on the shared column names, with naturalJoin's columns and
// matching (NULL agrees with nothing). Where a right row stands without a
// partner, the shared columns (which are left's) take its cells. Without a
// shared name every pair agrees. Refused as naturalJoin is when beyond
// memory; runs on the engine's threads.
Relation naturalOuterJoin(const Relation& left, const Relation& right, OuterSide side, DBEngine& engine);

// The outer join whose partners are `matched` (left-major pairs, none of
// them kNoRow): left's columns, then all of right's.
Relation outerJoinOfPairs(const Relation& left, const Relation& right, const JoinPairs& matched, OuterSide side,
                          DBEngine& engine);

// Left's columns at pairs.left beside right's `rightColumns` at pairs.right
// (kNoRow gives NULL), row for row: the relation a join's pairs make.
Relation pairedRows(const Relation& left, const Relation& right, const JoinPairs& pairs,
                    const std::vector<std::size_t>& rightColumns, Workers threads);

// The pairs at `positions` of `pairs`, in that order.
JoinPairs pairsAt(const JoinPairs& pairs, std::span<const std::uint32_t> positions);

// The pairs of the product rows `productRows` of a product whose right
// operand has `rightRowCount` rows (row p pairs p / rightRowCount with
// p % rightRowCount).
JoinPairs productPairs(std::span<const std::uint32_t> productRows, std::size_t rightRowCount);
