/*
 * Translates an expression tree into plan steps by walking it recursively, operands before the
 * node that uses them. Each method returns a schema without rows together with the name of the
 * step that yields the rows. The schema decides how the parent node resolves names and the step
 * feeds the parent's SQL, so the two must describe the same columns in the same order. A part that
 * cannot be translated sets `refusal` while the walk carries on.
 */
#include "sql/ExpressionSql.h"

#include "language/ExpressionOperators.h"
#include "plan/OperatorTable.h"
#include "sql/ConditionSql.h"
#include "sql/SqlMessages.h"

PlanOp operationOf(const ExpressionNode& node) {
  const OperatorInfo* row = findOperator(node.word);
  return row != nullptr ? row->op : PlanOp::Relation;
}

Relation withoutRows(const Relation& relation) {
  return relation.withRows(relation.getTableName(), {});
}

SqlRelation ExpressionWriter::walk(const ExpressionNode& node) {
  switch (node.kind) {
    case NodeKind::Relation:
      return leaf(node);
    case NodeKind::Empty:
      return empty();
    case NodeKind::Select:
      return selection(node);
    case NodeKind::Project:
      return projection(node);
    case NodeKind::Rename:
      return renaming(node);
    case NodeKind::Infix:
      return infix(node);
  }
  return empty();
}

SqlRelation ExpressionWriter::empty() { return {Relation("TEMP"), plan.emptyStep()}; }

// A leaf stands for a relation of the catalogue, or, when the catalogue is
// empty, for the lookup's fallback, which has no columns.
SqlRelation ExpressionWriter::leaf(const ExpressionNode& node) {
  std::ptrdiff_t index = catalogue.catalogueIndex(node.relation);
  if (index < 0) return empty();
  // `tables` is indexed by catalogue position, so both lists must keep the same order.
  return {withoutRows(*node.relation), plan.tableStep(tables[static_cast<std::size_t>(index)])};
}

SqlRelation ExpressionWriter::selection(const ExpressionNode& node) {
  SqlRelation operand = walk(node.children.front());
  std::optional<std::vector<SqlLink>> chain = readSqlCondition(node.condition, operand.schema);
  if (!chain) return operand;  // relsh abandons the statement
  // The names are made by position, so attribute index 0 of the schema is c1/n1 of the operand's
  // step.
  std::vector<SqlColumn> columns = stepColumnNames(columnCount(operand));
  ConditionWriter writer(columns, dialect);
  std::string step = writer.selection(*chain, operand.step, columnCount(operand), plan);
  if (!writer.refusal.empty()) refusal = writer.refusal;
  return {std::move(operand.schema), step};
}

SqlRelation ExpressionWriter::projection(const ExpressionNode& node) {
  SqlRelation operand = walk(node.children.front());
  std::vector<int> indices;
  // The indices follow the order of the requested names: b, a on a relation (a, b) gives 1, 0. A
  // name that no column bears adds nothing, and one borne by several columns adds each of them.
  // The result has to match the columns that catalogue.projection() puts in the schema.
  for (const std::string& name : node.names) {
    for (int i = 0; i < columnCount(operand); ++i) {
      if (operand.schema.getAttributes()[static_cast<std::size_t>(i)].getName() == name) {
        indices.push_back(i);
      }
    }
  }
  Relation schema = catalogue.projection(node.names, operand.schema);
  return {std::move(schema), plan.projectStep(operand.step, indices)};
}

// Renaming changes no value, only the names relsh sees.
SqlRelation ExpressionWriter::renaming(const ExpressionNode& node) {
  SqlRelation operand = walk(node.children.front());
  // With a different number of names the operand is passed on unchanged. The step stays the same
  // in both cases, because its columns are named by position.
  if (static_cast<int>(node.names.size()) == columnCount(operand)) {
    catalogue.renameColumns(node.names, operand.schema);
  }
  return operand;
}

SqlRelation ExpressionWriter::infix(const ExpressionNode& node) {
  SqlRelation left = walk(node.children[0]);
  SqlRelation right = walk(node.children[1]);
  // Runs relsh's own operator on the two schemas, which hold no rows, just to learn the columns of
  // the result.
  NodeValue value = node.infix->evaluate(node, left.schema, right.schema, catalogue);
  Relation schema = withoutRows(value.value.get());
  bool compatible = left.schema.getAttributeNames() == right.schema.getAttributeNames();
  int count = columnCount(left);
  switch (operationOf(node)) {
    case PlanOp::Union:
      // Sides whose attribute names differ, in name or order, give the left operand as the value,
      // and no step is added.
      if (!compatible) return left;
      return {std::move(schema), plan.unionStep(left.step, right.step, count)};
    case PlanOp::Difference:
      if (!compatible) return left;
      return {std::move(schema), plan.differenceStep(left.step, right.step, count)};
    default:  // the product
      return {std::move(schema), plan.productStep(left.step, count, right.step, columnCount(right))};
  }
}

// Keeps an earlier reason if there is one. `fallback` gives the caller something to return, so the
// walk can finish.
SqlRelation ExpressionWriter::refused(std::string why, SqlRelation fallback) {
  if (refusal.empty()) refusal = std::move(why);
  return fallback;
}
