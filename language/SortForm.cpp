// sort ( keys ) O, each key a column name, optionally followed by desc,
// the keys separated by ","; and distinct O.
#include <optional>

#include "language/AlgebraForms.h"
#include "language/LanguageMessages.h"

namespace {
// key -> NAME [ "desc" ]; nullopt after the message, the statement abandoned.
std::optional<SortKey> readSortKey(const std::vector<std::string>& item, DBEngine& engine) {
  if (item.size() == 1) return SortKey{item[0], false};
  if (item.size() == 2 && item[1] == "desc") return SortKey{item[0], true};
  refuseForm(msg::sortKeyMalformed(itemText(item)), "", engine);
  return std::nullopt;
}
}  // namespace

ReadExpression sortForm(TokenList tokens, DBEngine& engine) {
  tokens.pop_front();
  std::optional<TokenList> keys = readFormList(tokens, engine);
  if (!keys) return {Outcome::Abandoned, std::move(tokens), {}};
  ExpressionNode node;
  node.kind = NodeKind::Sort;
  node.word = "sort";
  for (const std::vector<std::string>& item : listItems(*keys)) {
    std::optional<SortKey> key = readSortKey(item, engine);
    if (!key) return {Outcome::Abandoned, std::move(tokens), {}};
    node.sortKeys.push_back(std::move(*key));
  }
  return readFormOperand(std::move(tokens), std::move(node), engine);
}

ReadExpression distinctForm(TokenList tokens, DBEngine& engine) {
  tokens.pop_front();
  ExpressionNode node;
  node.kind = NodeKind::Distinct;
  node.word = "distinct";
  return readFormOperand(std::move(tokens), std::move(node), engine);
}
