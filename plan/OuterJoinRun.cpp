/*
 * Builds an outer join in two stages: first the pairs of rows that match, then the join made from
 * them. A node without a condition goes straight to the natural form. Otherwise the condition is
 * split into hash keys and remaining parts, and those parts thin out the pairs before the join is
 * built, so a row whose candidates all fail counts as unmatched. Column numbers in the condition
 * count the left operand's columns first, then the right's.
 */
#include "plan/OuterJoinRun.h"

#include <optional>
#include <vector>

#include "engine/OuterJoin.h"
#include "plan/RowFilter.h"

namespace {
// Anything but a left or right join is taken as a full join, so the node must be an outer join.
OuterSide sideOf(PlanOp op) {
  if (op == PlanOp::LeftJoin) return OuterSide::Left;
  return op == PlanOp::RightJoin ? OuterSide::Right : OuterSide::Full;
}

// A condition split into equalities the hash join can take (left column,
// right column) and the parts it cannot, which must hold too.
struct SplitCondition {
  SharedColumns keys;
  std::vector<BoundCondition> rest;
};

// An equality of a left column and a right column whose cells are equal
// exactly when their bytes are: text, or both of one type.
bool isKeyPair(const BoundCondition& part, const std::vector<Attribute>& columns, std::size_t leftWidth) {
  if (part.kind != BoundCondition::Kind::Compare || part.op != CompareOp::Equal) return false;
  if (part.left.kind != BoundOperand::Kind::Column || part.right.kind != BoundOperand::Kind::Column) return false;
  if ((part.left.column < leftWidth) == (part.right.column < leftWidth)) return false;
  return !part.numeric || columns[part.left.column].getType() == columns[part.right.column].getType();
}

void split(const BoundCondition& condition, const std::vector<Attribute>& columns, std::size_t leftWidth,
           SplitCondition& into) {
  if (condition.kind == BoundCondition::Kind::And) {
    for (const BoundCondition& child : condition.children) split(child, columns, leftWidth, into);
    return;
  }
  // An Or lands in the rest whole, since neither of its sides has to hold by itself.
  if (!isKeyPair(condition, columns, leftWidth)) {
    into.rest.push_back(condition);
    return;
  }
  // With a left width of 3, column 4 == column 1 is turned round to l = 1, r = 4 and stored as the
  // keys 1 and 4 - 3 = 1.
  bool leftFirst = condition.left.column < leftWidth;
  std::size_t l = leftFirst ? condition.left.column : condition.right.column;
  std::size_t r = leftFirst ? condition.right.column : condition.left.column;
  into.keys.inFrom.push_back(l);
  into.keys.inOther.push_back(r - leftWidth);
}

// Needs at least one part, as the row filter reads the first child of an And.
BoundCondition allOf(std::vector<BoundCondition> parts) {
  if (parts.size() == 1) return std::move(parts.front());
  BoundCondition joined;
  joined.kind = BoundCondition::Kind::And;
  joined.children = std::move(parts);
  return joined;
}

std::vector<std::size_t> allColumns(const Relation& relation) {
  std::vector<std::size_t> columns(relation.getAttributes().size());
  for (std::size_t i = 0; i < columns.size(); ++i) columns[i] = i;
  return columns;
}

// The pairs of rows for which the whole condition holds, left-major; nullopt
// when the statement was abandoned.
std::optional<JoinPairs> matchingPairs(const PlanNode& node, const Relation& left, const Relation& right,
                                       DBEngine& engine) {
  SplitCondition parts;
  split(*node.condition, node.columns, left.getAttributes().size(), parts);
  if (parts.keys.inFrom.empty()) {
    Relation product = engine.crossProduct(left, right);
    if (engine.halted()) return std::nullopt;
    std::vector<std::uint32_t> kept = rowsWhere(*node.condition, product, engine.workers());
    // In a left-major product with 4 right rows, position 9 is left row 2 with right row 1.
    return productPairs(kept, static_cast<std::size_t>(right.getRowCount()));
  }
  std::optional<JoinPairs> pairs = equiJoinPairs(left, right, parts.keys, allColumns(right), false, engine);
  if (!pairs || parts.rest.empty()) return pairs;
  // All right columns are taken so that the condition's column numbers still fit. Candidate row i
  // stands for pair i, so the kept rows select pairs.
  Relation candidates = pairedRows(left, right, *pairs, allColumns(right), engine.workers());
  std::vector<std::uint32_t> kept = rowsWhere(allOf(std::move(parts.rest)), candidates, engine.workers());
  return pairsAt(*pairs, kept);
}
}  // namespace

Relation runOuterJoin(const PlanNode& node, const Relation& left, const Relation& right, DBEngine& engine) {
  OuterSide side = sideOf(node.op);
  if (!node.condition) return naturalOuterJoin(left, right, side, engine);
  std::optional<JoinPairs> pairs = matchingPairs(node, left, right, engine);
  if (!pairs) return Relation(kTempName);
  return outerJoinOfPairs(left, right, *pairs, side, engine);
}
