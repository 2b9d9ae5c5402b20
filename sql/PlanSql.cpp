/*
 * Turns a bound plan into SQL by recursion: operands are walked before their operator, and each
 * result pairs a schema with the name of the query step holding its rows. The schema settles
 * names, kinds and column positions, while the step knows its columns only by number, so column i
 * of the schema must be c(i+1) and n(i+1) of the step. The steps pile up in the shared QueryPlan
 * in the order they are added. A part that cannot be translated sets `refusal` and the walk goes
 * on, so a caller has to look at `refusal` before using the final step.
 */
#include "sql/PlanSql.h"

#include <algorithm>

#include "engine/Gather.h"
#include "sql/BoundConditionSql.h"
#include "sql/ConditionSql.h"
#include "sql/ExpressionSql.h"
#include "sql/SqlMessages.h"

namespace {
// Each pair is (column of the first schema given to sharedColumns, column of the second), so the
// order of the arguments there decides which side `first` means.
QueryPlan::Pairs pairsOf(const SharedColumns& shared) {
  QueryPlan::Pairs pairs;
  for (std::size_t i = 0; i < shared.inFrom.size(); ++i) {
    pairs.emplace_back(static_cast<int>(shared.inFrom[i]), static_cast<int>(shared.inOther[i]));
  }
  return pairs;
}

// Pairs column i with column i, for operators that compare whole rows by position and not by name.
QueryPlan::Pairs samePositions(int count) {
  QueryPlan::Pairs pairs;
  for (int i = 0; i < count; ++i) pairs.emplace_back(i, i);
  return pairs;
}

std::vector<int> indicesOf(const std::vector<std::size_t>& columns) {
  return std::vector<int>(columns.begin(), columns.end());
}

// Schemas count columns from 0 and the SQL from 1: index 0 is written as c1 and n1.
std::string position(int index) { return std::to_string(index + 1); }

// Compares column by column up to the shorter schema. The decimal types must agree as well,
// because a reading is the value times 10^scale: 1.5 reads 15 at scale 1 but 150 at scale 2, and
// one column cannot hold both.
bool sameKinds(const Relation& left, const Relation& right) {
  for (int i = 0; i < left.getSize() && i < right.getSize(); ++i) {
    auto at = static_cast<std::size_t>(i);
    const Attribute& a = left.getAttributes()[at];
    const Attribute& b = right.getAttributes()[at];
    if (a.isInteger() != b.isInteger() || a.decimalType() != b.decimalType()) return false;
  }
  return true;
}

// The node's columns, without rows: what the binder found the executor gives.
Relation schemaOf(const PlanNode& node) { return Relation(kTempName, node.columns); }
}  // namespace

// Apart from a relation, a node has either one child or is taken to have two. The left operand's
// steps are added before the right's, and both before the operator's own, so a step refers only to
// earlier ones.
SqlRelation PlanWriter::walk(const PlanNode& node) {
  if (node.op == PlanOp::Relation) return leaf(node);
  if (node.children.size() == 1) return unary(node, walk(node.children[0]));
  SqlRelation left = walk(node.children[0]);
  SqlRelation right = walk(node.children[1]);
  return binary(node, std::move(left), std::move(right));
}

SqlRelation PlanWriter::leaf(const PlanNode& node) {
  // `tables` runs parallel to the catalogue, so the relation's place there picks its SQL table;
  // the two must stay in the same order.
  auto index = static_cast<std::size_t>(catalogue.catalogueIndex(node.relation));
  return {withoutRows(*node.relation), plan.tableStep(tables[index])};
}

SqlRelation PlanWriter::unary(const PlanNode& node, SqlRelation operand) {
  switch (node.op) {
    case PlanOp::Select:
      return selection(*node.condition, std::move(operand));
    case PlanOp::Project:
      return projection(node, std::move(operand));
    case PlanOp::Rename:
      return {schemaOf(node), operand.step};  // the names change, not the values
    case PlanOp::Group:
      return grouping(node, std::move(operand));
    case PlanOp::Sort:
      return sorting(node, std::move(operand));
    case PlanOp::Distinct:
      // No rows are renumbered here: the step keeps the first copy of each row under the ord it
      // had.
      return {schemaOf(node), plan.distinctStep(operand.step, columnCount(operand))};
    default:
      return refused(msg::sqlOperatorNotTranslated(operatorOf(node.op).word), node, operand.step);
  }
}

SqlRelation PlanWriter::binary(const PlanNode& node, SqlRelation left, SqlRelation right) {
  int l = columnCount(left);
  int r = columnCount(right);
  std::string step;
  switch (node.op) {
    case PlanOp::Product:
      step = plan.productStep(left.step, l, right.step, r);
      break;
    case PlanOp::Join:
      return joining(node, std::move(left), std::move(right));
    case PlanOp::LeftJoin:
    case PlanOp::RightJoin:
    case PlanOp::FullJoin:
      return outerJoining(node, std::move(left), std::move(right));
    case PlanOp::Semijoin:
    case PlanOp::Antijoin:
      // With no shared names the pair list is empty, and the test becomes whether the right side
      // has any row at all.
      step = plan.matchStep(left.step, l, right.step, pairsOf(sharedColumns(left.schema, right.schema)),
                            node.op == PlanOp::Semijoin);
      break;
    case PlanOp::Divide:
      if (dialect.name == DialectName::Spark) return refused(std::string(msg::kSqlSparkDivide), node, left.step);
      // The schemas are swapped in sharedColumns, so the pairs are (divisor column, dividend
      // column), which is the order divideStep unpacks. The quotient is the left columns whose
      // names the right side lacks.
      step = plan.divideStep(left.step, indicesOf(columnsNotIn(left.schema, right.schema)), right.step,
                             pairsOf(sharedColumns(right.schema, left.schema)));
      break;
    case PlanOp::Intersect:
      // Rows are compared on every position with NULL equal to NULL, passed explicitly and not
      // taken from the plan's setting. Without columns there is nothing to pair, so the left step
      // stands for the result.
      step = l == 0 ? left.step : plan.matchStep(left.step, l, right.step, samePositions(l), true, true);
      break;
    case PlanOp::Union:
      // A union stacks both sides' readings in the same n columns, so a difference of kind or
      // scale has to be refused before the step is built.
      if (!sameKinds(left.schema, right.schema)) return refused(std::string(msg::kSqlUnionOfKinds), node, left.step);
      step = plan.unionStep(left.step, right.step, l);
      break;
    case PlanOp::Difference:
      step = plan.differenceStep(left.step, right.step, l);
      break;
    default:
      return refused(msg::sqlOperatorNotTranslated(operatorOf(node.op).word), node, left.step);
  }
  return {schemaOf(node), step};
}

// The condition is written against the bare column names of the operand's step, which the filter
// then reads from. The filter leaves the columns alone, so the operand's schema is handed on
// unchanged.
SqlRelation PlanWriter::selection(const BoundCondition& condition, SqlRelation operand) {
  std::vector<SqlColumn> columns = stepColumnNames(columnCount(operand));
  BoundConditionWriter writer(columns, dialect);
  std::string predicate = writer.predicate(condition);
  // Only the first refusal of the whole walk is kept; a later one does not replace it.
  if (!writer.refusal.empty() && refusal.empty()) refusal = writer.refusal;
  std::string step = plan.filterStep(operand.step, columnCount(operand), predicate);
  return {std::move(operand.schema), step};
}

// Every column of each name, in the order named, as the engine's projection
// takes them.
SqlRelation PlanWriter::projection(const PlanNode& node, SqlRelation operand) {
  // The outer loop follows the names asked for and the inner one the operand's columns: names b, a
  // over columns a, b, a give the indices 1, 0, 2. The schema taken from the catalogue's
  // projection must list its columns in this same order.
  std::vector<int> indices;
  for (const std::string& name : node.names) {
    for (int i = 0; i < columnCount(operand); ++i) {
      if (operand.schema.getAttributes()[static_cast<std::size_t>(i)].getName() == name) indices.push_back(i);
    }
  }
  Relation schema = withoutRows(catalogue.projection(node.names, operand.schema));
  return {std::move(schema), plan.projectStep(operand.step, indices)};
}

// L join ( condition ) R is the rows of L * R for which the condition holds;
// without a condition, the natural join on the shared names.
SqlRelation PlanWriter::joining(const PlanNode& node, SqlRelation left, SqlRelation right) {
  int l = columnCount(left);
  int r = columnCount(right);
  // The filter's columns are counted from this product's schema, so the node must have l + r
  // columns here, left ones first, for the condition's column numbers to fit.
  if (node.condition) {
    SqlRelation product{schemaOf(node), plan.productStep(left.step, l, right.step, r)};
    return selection(*node.condition, std::move(product));
  }
  SharedColumns shared = sharedColumns(left.schema, right.schema);
  // A shared column appears once, in the left side's place, and the right side adds only the
  // columns the left lacks. With no shared name the join is a plain product.
  std::string step = shared.inFrom.empty()
                         ? plan.productStep(left.step, l, right.step, r)
                         : plan.joinStep(left.step, l, right.step,
                                         indicesOf(columnsNotIn(right.schema, left.schema)), pairsOf(shared));
  return {schemaOf(node), step};
}

// Every aggregate translates: counts, and min, max, sum and avg of numbers
// over their readings (a DECIMAL's value * 10^scale, exact in every engine),
// min and max of text in byte order. A sum beyond 64 bits makes relsh give
// the statement up, and the engine stops the script with an error of its own.
SqlRelation PlanWriter::grouping(const PlanNode& node, SqlRelation operand) {
  const Relation& rows = operand.schema;
  std::vector<int> keys;
  for (const std::string& name : node.names) keys.push_back(rows.attributeIndex(name));
  std::vector<QueryPlan::Aggregate> aggregates;
  using Kind = QueryPlan::Aggregate::Kind;
  for (const Aggregate& aggregate : node.aggregates) {
    // Column -1 marks an aggregate that names no column; its scale and number flag then keep their
    // defaults.
    int column = aggregate.column.empty() ? -1 : rows.attributeIndex(aggregate.column);
    QueryPlan::Aggregate written{Kind::CountRows, column};
    if (column >= 0) {
      const Attribute& attribute = rows.getAttributes()[static_cast<std::size_t>(column)];
      written.numbers = attribute.isNumeric();
      written.scale = attribute.decimalType().scale;
      // A mean gets four more decimal places than its column, up to the limit: scale 2 gives 6.
      written.resultScale = std::min(written.scale + 4, kMaxDecimalDigits);
    }
    switch (aggregate.function) {
      case AggregateFunction::CountRows: break;
      case AggregateFunction::Count: written.kind = Kind::Count; break;
      case AggregateFunction::Min: written.kind = Kind::Min; break;
      case AggregateFunction::Max: written.kind = Kind::Max; break;
      case AggregateFunction::Sum: written.kind = Kind::Sum; break;
      case AggregateFunction::Avg: written.kind = Kind::Avg; break;
    }
    bool extreme = written.kind == Kind::Min || written.kind == Kind::Max;
    // Text extremes depend on how the engine compares strings, so a dialect without a byte order
    // clause cannot give relsh's answer.
    if (extreme && !written.numbers && !dialect.byteOrder) {
      return refused(std::string(msg::kSqlByteOrder), node, operand.step);
    }
    // Printing a scaled number splits it into whole part and digits by an integer division. Counts
    // and numbers of scale 0 are cast as they are and need none; a mean divides whatever its
    // scale.
    bool printsDecimal = (written.kind == Kind::Sum || extreme) && written.numbers && written.scale > 0;
    if ((written.kind == Kind::Avg || printsDecimal) && !dialect.integerQuotient) {
      return refused(std::string(msg::kSqlIntegerQuotient), node, operand.step);
    }
    aggregates.push_back(written);
  }
  return {schemaOf(node), plan.groupStep(operand.step, keys, aggregates, dialect)};
}

// Numbers order by their readings, text by its bytes; NULL comes last,
// ascending or descending.
SqlRelation PlanWriter::sorting(const PlanNode& node, SqlRelation operand) {
  // Each sort key becomes two expressions, first a NULL flag that is ascending whatever the key's
  // direction, then the value. A descending numeric key on the second column gives "CASE WHEN c2
  // IS NULL THEN 1 ELSE 0 END, n2 DESC", so NULL stays last without relying on the engine's own
  // placing of NULL.
  std::vector<std::pair<std::string, bool>> keys;
  for (const SortKey& key : node.sortKeys) {
    int column = operand.schema.attributeIndex(key.column);
    std::string at = position(column);
    keys.emplace_back("CASE WHEN c" + at + " IS NULL THEN 1 ELSE 0 END", false);
    if (operand.schema.getAttributes()[static_cast<std::size_t>(column)].isNumeric()) {
      keys.emplace_back("n" + at, key.descending);
      continue;
    }
    // Only text keys need the byte order clause; a numeric key has already gone on to the next
    // round.
    if (!dialect.byteOrder) return refused(std::string(msg::kSqlByteOrder), node, operand.step);
    keys.emplace_back("c" + at + std::string(*dialect.byteOrder), key.descending);
  }
  std::string step = plan.sortStepOn(operand.step, columnCount(operand), keys);
  return {schemaOf(node), step};
}

// The node's columns over `step`, which is of no use: the walk goes on with
// the columns its parents expect.
SqlRelation PlanWriter::refused(std::string why, const PlanNode& node, std::string step) {
  // Keeps the earliest reason, since later ones may only follow from it. The schema returned is
  // still the node's own, which lets the parents look up their columns by name and position as
  // usual.
  if (refusal.empty()) refusal = std::move(why);
  return {schemaOf(node), std::move(step)};
}
