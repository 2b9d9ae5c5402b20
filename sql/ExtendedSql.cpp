// The forms of the extended language in SQL. Those whose value depends on
// the rows only through the rows themselves translate exactly. relsh gives
// up a grouping or a sort, abandoning the statement, when an INTEGER cell it
// must read as a number cannot be read, or a sum overflows: that depends on
// the rows, and a script cannot leave a table uncreated as the rows decide,
// so sum, avg, min and max of INTEGER columns and sorting by one are refused.
#include "engine/Gather.h"
#include "engine/IntegerCell.h"
#include "language/AlgebraForms.h"
#include "sql/ConditionSql.h"
#include "sql/ExpressionSql.h"
#include "sql/SqlMessages.h"

namespace {
// Keeps the order of the sharedColumns() arguments: the first index of a pair belongs to the first
// relation, the second to the other.
QueryPlan::Pairs pairsOf(const SharedColumns& shared) {
  QueryPlan::Pairs pairs;
  for (std::size_t i = 0; i < shared.inFrom.size(); ++i) {
    pairs.emplace_back(static_cast<int>(shared.inFrom[i]), static_cast<int>(shared.inOther[i]));
  }
  return pairs;
}

std::vector<int> indicesOf(const std::vector<std::size_t>& columns) {
  return std::vector<int>(columns.begin(), columns.end());
}

// A name that was not found has index -1 and counts as not INTEGER, so callers need not test for
// it first.
bool isIntegerAt(const Relation& relation, int index) {
  return index >= 0 && relation.getAttributes()[static_cast<std::size_t>(index)].isInteger();
}
}  // namespace

SqlRelation ExpressionWriter::extendedInfix(const ExpressionNode& node, SqlRelation left,
                                            SqlRelation right, Relation schema) {
  const Relation& l = left.schema;
  const Relation& r = right.schema;
  std::string step;
  PlanOp op = operationOf(node);
  if (op == PlanOp::Intersect) {
    // Rows match on every column in its own position: two columns give the pairs (0,0) and (1,1).
    // Both sides must therefore have the same columns. With no columns there is nothing to pair,
    // and the left step is used as it is.
    QueryPlan::Pairs all;
    for (int i = 0; i < l.getSize(); ++i) all.emplace_back(i, i);
    step = l.getSize() == 0 ? left.step : plan.matchStep(left.step, l.getSize(), right.step, all, true);
  } else if (op == PlanOp::Join && !node.condition.empty()) {
    return thetaJoin(node, std::move(left), std::move(right), std::move(schema));
  } else if (op == PlanOp::Join) {
    SharedColumns shared = sharedColumns(l, r);
    // Without a shared column there is nothing to join on and the result is the product. Otherwise
    // only the right side's columns that the left lacks are added, so a shared column appears
    // once.
    step = shared.inFrom.empty()
               ? plan.productStep(left.step, l.getSize(), right.step, r.getSize())
               : plan.joinStep(left.step, l.getSize(), right.step, indicesOf(columnsNotIn(r, l)),
                               pairsOf(shared));
  } else if (op == PlanOp::Semijoin || op == PlanOp::Antijoin) {
    // Both keep only left columns; the last argument tells whether rows with a match are kept
    // (semijoin) or those without one (antijoin).
    step = plan.matchStep(left.step, l.getSize(), right.step, pairsOf(sharedColumns(l, r)),
                          op == PlanOp::Semijoin);
  } else if (op == PlanOp::Divide && dialect.name == DialectName::Spark) {
    return refused(std::string(msg::kSqlSparkDivide), std::move(left));
  } else if (op == PlanOp::Divide) {
    // The right side is passed first to sharedColumns() here, unlike for the joins, so each pair
    // leads with the divisor's column.
    step = plan.divideStep(left.step, indicesOf(columnsNotIn(l, r)), right.step,
                           pairsOf(sharedColumns(r, l)));
  } else {
    return refused(msg::sqlOperatorNotTranslated(node.word), std::move(left));
  }
  return {std::move(schema), step};
}

// L join ( condition ) R: select ( condition ) ( L * R ).
SqlRelation ExpressionWriter::thetaJoin(const ExpressionNode& node, SqlRelation left,
                                        SqlRelation right, Relation schema) {
  // The condition is read against the product's columns, left ones first. With two columns on the
  // left and three on the right, the right side's first column is c3 of c1 to c5.
  Relation product = catalogue.crossProduct(left.schema, right.schema);
  std::string step = plan.productStep(left.step, left.schema.getSize(), right.step, right.schema.getSize());
  std::optional<std::vector<SqlLink>> chain = readSqlCondition(node.condition, product);
  // The unfiltered product is returned then, under the schema the caller worked out.
  if (!chain) return {std::move(schema), step};  // relsh abandons the statement
  std::vector<SqlColumn> columns = stepColumnNames(product.getSize());
  ConditionWriter writer(columns, dialect);
  step = writer.selection(*chain, step, product.getSize(), plan);
  if (!writer.refusal.empty()) refusal = writer.refusal;
  return {std::move(schema), step};
}

// Gets the columns of a prefix form by running relsh's own evaluation on an operand without rows.
// The operand is only borrowed, so it must outlive the call; the result is a relation of its own.
Relation ExpressionWriter::prefixSchema(const ExpressionNode& node, const Relation& operand) {
  NodeValue value = prefixFormValue(node, NodeValue{Outcome::Done, Operand::borrow(operand)}, catalogue);
  return withoutRows(value.value.get());
}

SqlRelation ExpressionWriter::grouping(const ExpressionNode& node) {
  SqlRelation operand = walk(node.children.front());
  const Relation& rows = operand.schema;
  std::vector<int> keys;
  // An unknown name is stored as -1 and dealt with after the aggregates, so an aggregate that must
  // be refused is refused even when a key is unknown.
  for (const std::string& name : node.names) keys.push_back(rows.attributeIndex(name));
  std::vector<QueryPlan::Extreme> aggregates;
  for (const Aggregate& aggregate : node.aggregates) {
    int column = rows.attributeIndex(aggregate.column);
    switch (aggregate.function) {
      case AggregateFunction::CountRows:
      case AggregateFunction::Count:
        aggregates.push_back({QueryPlan::Extreme::Kind::Count, column});
        continue;
      case AggregateFunction::Min:
      case AggregateFunction::Max:
        // The smallest or largest INTEGER would need its cells read as numbers. Text needs only a
        // byte order, which the next test asks for.
        if (isIntegerAt(rows, column)) return refused(msg::sqlReadsIntegers("group"), operand);
        if (!dialect.byteOrder) return refused(std::string(msg::kSqlByteOrder), operand);
        aggregates.push_back({aggregate.function == AggregateFunction::Min ? QueryPlan::Extreme::Kind::Min
                                                                           : QueryPlan::Extreme::Kind::Max,
                              column});
        continue;
      case AggregateFunction::Sum:
      case AggregateFunction::Avg:
        return refused(msg::sqlReadsIntegers("group"), operand);
    }
  }
  Relation schema = prefixSchema(node, rows);
  for (int key : keys) {
    if (key < 0) return {std::move(schema), operand.step};  // relsh abandons the statement
  }
  std::string step =
      plan.groupStep(operand.step, keys, aggregates, dialect.byteOrder.value_or(""), dialect.textType);
  return {std::move(schema), step};
}

SqlRelation ExpressionWriter::sorting(const ExpressionNode& node) {
  SqlRelation operand = walk(node.children.front());
  std::vector<std::pair<int, bool>> keys;
  // Keys are checked in their written order, so the first problem decides: an unknown column
  // before an INTEGER one returns the operand unsorted, while the reverse order refuses the
  // statement.
  for (const SortKey& key : node.sortKeys) {
    int column = operand.schema.attributeIndex(key.column);
    if (column < 0) return operand;  // relsh abandons the statement
    if (isIntegerAt(operand.schema, column)) return refused(msg::sqlReadsIntegers("sort"), operand);
    keys.emplace_back(column, key.descending);
  }
  // Comes after the loop, so an unknown column returns the operand even in a dialect without a
  // byte order.
  if (!dialect.byteOrder) return refused(std::string(msg::kSqlByteOrder), operand);
  std::string step = plan.sortStep(operand.step, columnCount(operand), keys, *dialect.byteOrder);
  return {prefixSchema(node, operand.schema), step};
}

SqlRelation ExpressionWriter::distinction(const ExpressionNode& node) {
  SqlRelation operand = walk(node.children.front());
  // Covers all of the operand's columns, so rows count as duplicates only when they agree in each
  // one.
  std::string step = plan.distinctStep(operand.step, columnCount(operand));
  return {prefixSchema(node, operand.schema), step};
}
