/*
 * Turns a bound statement into nested dicts, lists and tuples of plain Python values.
 * statementValue fills the outer dict and hands each part to a converter of its own. Conditions
 * and plan nodes are trees, so their converters call themselves on the children and the nesting in
 * Python mirrors the one in C++. The values are copied, so the result does not depend on the plan
 * after the call.
 */
#include "python/bindings/PlanValues.h"

#include <pybind11/stl.h>

#include "plan/ConditionText.h"

namespace py = pybind11;

namespace {
py::str decoded(const std::string& text) {
  return py::reinterpret_steal<py::str>(
      PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape"));
}

// These words are what Python tells conditions apart by, so a new kind needs a word here; without
// one it would come out as "constant".
const char* conditionKind(BoundCondition::Kind kind) {
  switch (kind) {
    case BoundCondition::Kind::Compare: return "compare";
    case BoundCondition::Kind::And: return "and";
    case BoundCondition::Kind::Or: return "or";
    case BoundCondition::Kind::Constant: return "constant";
    case BoundCondition::Kind::IsNull: return "is_null";
  }
  return "constant";
}

// (kind, value): ("column", position), ("text", str) or ("number", its one
// print: digits, with a point and `scale` digits after it for a decimal).
py::tuple operandValue(const BoundOperand& operand) {
  switch (operand.kind) {
    // A column operand is given by its position and not by its name, so it has a meaning only
    // beside the columns it was bound against.
    case BoundOperand::Kind::Column: return py::make_tuple("column", operand.column);
    case BoundOperand::Kind::Integer: return py::make_tuple("number", decoded(operand.text));
    case BoundOperand::Kind::Text: break;
  }
  return py::make_tuple("text", decoded(operand.text));
}

// Every key is set whatever the kind, so a reader must look at "kind" first to know which of the
// others count.
py::dict conditionValue(const BoundCondition& condition) {
  py::dict value;
  value["kind"] = conditionKind(condition.kind);
  value["op"] = std::string(compareOpText(condition.op));
  value["left"] = operandValue(condition.left);
  value["right"] = operandValue(condition.right);
  value["numeric"] = condition.numeric;
  value["negated"] = condition.negated;
  value["constant"] = condition.constant;
  py::list children;
  // The recursion ends at a condition without children, which gets an empty list and not None.
  for (const BoundCondition& child : condition.children) children.append(conditionValue(child));
  value["children"] = children;
  return value;
}

py::object optionalCondition(const std::optional<BoundCondition>& condition) {
  if (!condition) return py::none();
  return conditionValue(*condition);
}

py::list decodedList(const std::vector<std::string>& texts) {
  py::list list;
  for (const std::string& text : texts) list.append(decoded(text));
  return list;
}

py::dict nodeValue(const PlanNode& node) {
  py::dict value;
  // A relation is a leaf without an operator, so its word is given here and operatorOf is asked
  // only for the other nodes.
  value["op"] = node.op == PlanOp::Relation ? std::string_view("relation") : operatorOf(node.op).name;
  py::list columns;
  for (const Attribute& column : node.columns) columns.append(py::make_tuple(decoded(column.getName()), column.getType()));
  value["columns"] = columns;
  value["relation"] = decoded(node.relationName);
  value["condition"] = optionalCondition(node.condition);
  value["names"] = decodedList(node.names);
  py::list aggregates;
  for (const Aggregate& aggregate : node.aggregates) {
    // Each tuple is function, column, result name. Counting rows reads no column, so None stands
    // there; the cast to py::object gives both branches of the choice a common type.
    aggregates.append(py::make_tuple(std::string(aggregateWord(aggregate.function)),
                                     aggregate.function == AggregateFunction::CountRows ? py::object(py::none())
                                                                                        : decoded(aggregate.column),
                                     decoded(aggregate.name)));
  }
  value["aggregates"] = aggregates;
  py::list keys;
  for (const SortKey& key : node.sortKeys) keys.append(py::make_tuple(decoded(key.column), key.descending));
  value["sort_keys"] = keys;
  value["hash_keys"] = node.hashKeys;
  py::list children;
  // Operands keep the order they have in the plan, which matters wherever the two sides are not
  // interchangeable.
  for (const PlanNode& child : node.children) children.append(nodeValue(child));
  value["children"] = children;
  return value;
}

// (kind, text): a literal as the statement wrote it.
py::tuple literalValue(const SyntaxValue& value) {
  switch (value.kind) {
    case SyntaxValue::Kind::Integer: return py::make_tuple("integer", decoded(value.text));
    case SyntaxValue::Kind::Decimal: return py::make_tuple("decimal", decoded(value.text));
    case SyntaxValue::Kind::Text: return py::make_tuple("text", decoded(value.text));
    // A null carries None instead of its text, so it cannot be mistaken for the quoted text
    // "NULL", which has the kind "text".
    case SyntaxValue::Kind::Null: return py::make_tuple("null", py::none());
    case SyntaxValue::Kind::Name: break;
  }
  return py::make_tuple("name", decoded(value.text));
}
}  // namespace

py::dict statementValue(const StatementPlan& plan) {
  py::dict value;
  value["kind"] = plan.kind;
  value["name"] = decoded(plan.name);
  value["bound"] = plan.bound;
  // None when the statement has no plan; a reader must test for it before looking for an operator.
  value["plan"] = plan.plan ? py::object(nodeValue(*plan.plan)) : py::object(py::none());
  value["where"] = optionalCondition(plan.where);
  py::list assignments;
  // A list of pairs and not a dict, so the order is kept and a column assigned twice would show
  // twice.
  for (const auto& [column, literal] : plan.assignments) assignments.append(py::make_tuple(column, literalValue(literal)));
  value["assignments"] = assignments;
  py::list values;
  for (const SyntaxValue& literal : plan.values) values.append(literalValue(literal));
  value["values"] = values;
  return value;
}
