// group ( names ) ( aggregates ) O: the names as for project, the ","s left
// out; each aggregate is `count *` or FUNCTION COLUMN, then `as NAME`.
#include <optional>

#include "language/AlgebraForms.h"
#include "language/LanguageMessages.h"

namespace {
// The argument matters for `count` alone: `count *` counts rows, `count qty` is Count on a column.
// A word outside the five gives nullopt, which readAggregate reports as malformed.
std::optional<AggregateFunction> functionNamed(std::string_view word, std::string_view argument) {
  if (word == "count") return argument == "*" ? AggregateFunction::CountRows : AggregateFunction::Count;
  if (word == "sum") return AggregateFunction::Sum;
  if (word == "min") return AggregateFunction::Min;
  if (word == "max") return AggregateFunction::Max;
  if (word == "avg") return AggregateFunction::Avg;
  return std::nullopt;
}

// aggregate -> ( "count" "*" | FUNCTION COLUMN ) "as" NAME
// Nullopt after the message, the statement abandoned.
std::optional<Aggregate> readAggregate(const std::vector<std::string>& item, DBEngine& engine) {
  std::optional<AggregateFunction> function;
  // The size test guards item[0] and item[1]; an empty or one-token item leaves `function` unset
  // and ends as malformed.
  if (item.size() >= 2) function = functionNamed(item[0], item[1]);
  // Tested before the general shape, so that `sum qty` is told it lacks a name, while `sum qty
  // total` falls through to the malformed message.
  if (function && item.size() == 2) {
    refuseForm(msg::aggregateUnnamed(itemText(item)), "", engine);
    return std::nullopt;
  }
  if (!function || item.size() != 4 || item[2] != "as") {
    refuseForm(msg::aggregateMalformed(itemText(item)), "", engine);
    return std::nullopt;
  }
  // CountRows has no column, so "*" is not kept as one: `count * as n` gives an empty column and
  // the name n.
  std::string column = *function == AggregateFunction::CountRows ? "" : item[1];
  return Aggregate{*function, column, item[3]};
}

// Stops at the first bad item, whose message is written by then. Items read earlier stay in
// `aggregates`, so the caller must drop the node. An empty list succeeds and adds nothing.
bool readAggregates(const TokenList& list, std::vector<Aggregate>& aggregates, DBEngine& engine) {
  for (const std::vector<std::string>& item : listItems(list)) {
    std::optional<Aggregate> aggregate = readAggregate(item, engine);
    if (!aggregate) return false;
    aggregates.push_back(std::move(*aggregate));
  }
  return true;
}
}  // namespace

// Expects the form's word at the front. The order of the reads matters: each readFormList call
// moves `tokens` on, so the second finds the aggregates' "(" and readFormOperand finds the
// operand.
ReadExpression groupForm(TokenList tokens, DBEngine& engine) {
  tokens.pop_front();
  std::optional<TokenList> names = readFormList(tokens, engine);
  if (!names) return {Outcome::Abandoned, std::move(tokens), {}};
  std::optional<TokenList> aggregates = readFormList(tokens, engine);
  if (!aggregates) return {Outcome::Abandoned, std::move(tokens), {}};
  ExpressionNode node;
  node.kind = NodeKind::Group;
  node.word = "group";
  for (const std::string& name : *names) {
    if (name != ",") node.names.push_back(name);
  }
  if (!readAggregates(*aggregates, node.aggregates, engine)) return {Outcome::Abandoned, std::move(tokens), {}};
  return readFormOperand(std::move(tokens), std::move(node), engine);
}
