// The values of the extended prefix forms, and how EXPLAIN shows them.
#include "engine/Distinct.h"
#include "language/AlgebraForms.h"

namespace {
// Computes the value of a group, sort or distinct node from its operand's relation, and builds the
// text that labels such a node. prefixFormValue hands the operand to formResult, which picks the
// engine function by node kind, and then turns a halt recorded meanwhile into an outcome. Both
// switches treat every kind other than Group and Sort as the default case.
Relation formResult(const ExpressionNode& node, const Relation& operand, DBEngine& engine) {
  switch (node.kind) {
    case NodeKind::Group:
      return groupRows(operand, node.names, node.aggregates, engine);
    case NodeKind::Sort:
      return sortRows(operand, node.sortKeys, engine);
    default:
      return distinctRows(operand, engine.workers());
  }
}

std::string aggregateText(const Aggregate& aggregate) {
  std::string argument = aggregate.function == AggregateFunction::CountRows ? "*" : aggregate.column;
  return std::string(aggregateWord(aggregate.function)) + " " + argument + " as " + aggregate.name;
}

// Joins the items' texts inside spaced parentheses: "a" and "b" with " , " give "( a , b )", and
// no items give "( )".
template <typename Item, typename Text>
std::string listText(const std::vector<Item>& items, std::string_view separator, Text text) {
  std::string joined;
  for (const Item& item : items) joined += (joined.empty() ? "" : std::string(separator)) + text(item);
  return "( " + joined + (items.empty() ? ")" : " )");
}
}  // namespace

NodeValue prefixFormValue(const ExpressionNode& node, NodeValue operand, DBEngine& engine) {
  Relation value = formResult(node, operand.value.get(), engine);
  // The row functions return a plain Relation, so a halt shows only on the engine; the computed
  // value is then dropped.
  if (Outcome outcome = haltOutcome(engine); outcome != Outcome::Done) return {outcome, Operand::empty()};
  return {Outcome::Done, Operand::own(std::move(value))};
}

std::string prefixFormLabel(const ExpressionNode& node) {
  auto same = [](const std::string& name) { return name; };
  switch (node.kind) {
    case NodeKind::Group:
      return "group " + listText(node.names, " , ", same) + " " + listText(node.aggregates, " , ", aggregateText);
    case NodeKind::Sort:
      return "sort " + listText(node.sortKeys, " , ", [](const SortKey& key) {
               return key.column + (key.descending ? " desc" : "");
             });
    default:
      return node.word;
  }
}
