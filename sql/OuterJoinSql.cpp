// The outer joins as SQL's LEFT, RIGHT and FULL OUTER JOIN, which every
// dialect has; relsh's row order is kept through `ord`.
#include "sql/PlanSql.h"

#include "engine/Gather.h"
#include "sql/BoundConditionSql.h"
#include "sql/ExpressionSql.h"

namespace {
std::string position(int index) { return std::to_string(index + 1); }

std::vector<int> indicesOf(const std::vector<std::size_t>& columns) {
  return std::vector<int>(columns.begin(), columns.end());
}

std::string_view outerKind(PlanOp op) {
  if (op == PlanOp::LeftJoin) return "LEFT";
  return op == PlanOp::RightJoin ? "RIGHT" : "FULL";
}

// "alias.cI AS cJ, alias.nI AS nJ" for I = from + 1, J = to + 1; a shared
// column of a natural right or full join takes whichever side has the row.
std::string outerColumn(int from, int to, int partner) {
  std::string c = "a.c" + position(from), n = "a.n" + position(from);
  if (partner >= 0) {
    c = "COALESCE(" + c + ", b.c" + position(partner) + ")";
    n = "COALESCE(" + n + ", b.n" + position(partner) + ")";
  }
  return c + " AS c" + position(to) + ", " + n + " AS n" + position(to);
}

// Whether `condition` is equalities between a column of each side (of the
// `leftWidth` columns first), joined by &&, or always true.
bool onEqualities(const BoundCondition& condition, std::size_t leftWidth) {
  switch (condition.kind) {
    case BoundCondition::Kind::Constant:
      return condition.constant;
    case BoundCondition::Kind::And:
      for (const BoundCondition& child : condition.children) {
        if (!onEqualities(child, leftWidth)) return false;
      }
      return true;
    case BoundCondition::Kind::Compare:
      return condition.op == CompareOp::Equal && condition.left.kind == BoundOperand::Kind::Column &&
             condition.right.kind == BoundOperand::Kind::Column &&
             (condition.left.column < leftWidth) != (condition.right.column < leftWidth);
    default:
      return false;
  }
}

std::string appended(std::string list, const std::string& more) {
  return list.empty() ? more : list + ", " + more;
}
}  // namespace

// An outer join is SQL's, row order and all: natural on the shared names,
// or on the condition over both operands' columns side by side.
SqlRelation PlanWriter::outerJoining(const PlanNode& node, SqlRelation left, SqlRelation right) {
  int l = columnCount(left);
  int r = columnCount(right);
  std::vector<int> rightColumns;
  std::string columns, on;
  SharedColumns shared;
  bool byUnion = false;
  if (node.condition) {
    for (int i = 0; i < r; ++i) rightColumns.push_back(i);
    std::vector<SqlColumn> names;
    for (int i = 0; i < l; ++i) names.push_back({"a.c" + position(i), "a.n" + position(i)});
    for (int i = 0; i < r; ++i) names.push_back({"b.c" + position(i), "b.n" + position(i)});
    BoundConditionWriter writer(names, dialect);
    on = writer.predicate(*node.condition);
    if (!writer.refusal.empty() && refusal.empty()) refusal = writer.refusal;
    byUnion = node.op == PlanOp::FullJoin && dialect.fullJoinOnEqualitiesOnly &&
              !onEqualities(*node.condition, static_cast<std::size_t>(l));
  } else {
    shared = sharedColumns(left.schema, right.schema);
    rightColumns = indicesOf(columnsNotIn(right.schema, left.schema));
    for (std::size_t i = 0; i < shared.inFrom.size(); ++i) {
      on += (on.empty() ? "" : " AND ") + std::string("a.c") + position(static_cast<int>(shared.inFrom[i])) +
            " = b.c" + position(static_cast<int>(shared.inOther[i]));
    }
    if (on.empty()) on = "1 = 1";
  }
  bool coalesce = !node.condition && node.op != PlanOp::LeftJoin;
  for (int i = 0; i < l; ++i) {
    int partner = -1;
    for (std::size_t k = 0; coalesce && k < shared.inFrom.size(); ++k) {
      if (static_cast<int>(shared.inFrom[k]) == i) partner = static_cast<int>(shared.inOther[k]);
    }
    columns = appended(columns, outerColumn(i, i, partner));
  }
  for (std::size_t i = 0; i < rightColumns.size(); ++i) {
    std::string from = position(rightColumns[i]);
    std::string to = position(l + static_cast<int>(i));
    columns = appended(columns, "b.c" + from + " AS c" + to + ", b.n" + from + " AS n" + to);
  }
  Relation result(kTempName, node.columns);
  if (byUnion) {
    return {result, plan.fullJoinByUnionStep(left.step, right.step, columns, on, static_cast<int>(node.columns.size()))};
  }
  return {result, plan.outerJoinStep(left.step, right.step, outerKind(node.op), columns, on)};
}

