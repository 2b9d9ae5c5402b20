// What the prefix forms of the extended language share: their lists and
// their operand.
#include "language/AlgebraForms.h"

#include "language/Abandon.h"
#include "language/Diagnose.h"
#include "language/ExpressionDiagnostics.h"
#include "language/LanguageMessages.h"
#include "language/Tokens.h"

void refuseForm(std::string_view message, std::string_view at, DBEngine& engine) {
  sayAndReport(engine, message, at);
  engine.haltRun(DBEngine::kAbandonStatement);
}

// On success `tokens` is moved past the closing parenthesis; on failure it stays as it was, with
// the message written and the statement abandoned, so a caller just returns.
std::optional<TokenList> readFormList(TokenList& tokens, DBEngine& engine) {
  std::optional<std::size_t> closing;
  if (nextIs(tokens, "(")) closing = findClosingParenthesis(tokens.slice(1, tokens.size()));
  if (!closing) {
    if (engine.diagnosing()) {
      if (nextIs(tokens, "(")) {
        diagnoseListNotClosed(tokens.slice(1, tokens.size()), engine);
      } else {
        diagnoseMissingWord(tokens, "(", engine);
      }
    }
    abandonStatement(engine, msg::kSyntaxError);
    return std::nullopt;
  }
  // `closing` counts from the token after "(", hence the shifts by one and two. For `( a , b ) P`
  // it is 3: slice(1, 4) is `a , b` and slice(5, ...) leaves `P`. `inside` must be taken before
  // `tokens` is overwritten.
  TokenList inside = tokens.slice(1, *closing + 1);
  tokens = tokens.slice(*closing + 2, tokens.size());
  return inside;
}

// An empty list has no items, but a "," opens a new one even if nothing follows: `a ,` gives {a}
// and an empty item, which the caller has to refuse.
std::vector<std::vector<std::string>> listItems(const TokenList& list) {
  std::vector<std::vector<std::string>> items;
  if (list.empty()) return items;
  items.emplace_back();
  for (const std::string& token : list) {
    if (token == ",") {
      items.emplace_back();
    } else {
      items.back().push_back(token);
    }
  }
  return items;
}

std::string itemText(const std::vector<std::string>& item) {
  std::string text;
  for (const std::string& token : item) text += (text.empty() ? "" : " ") + token;
  return text;
}

ReadExpression readFormOperand(TokenList tokens, ExpressionNode node, DBEngine& engine) {
  if (abandonAtEnd(tokens, engine)) return {Outcome::Abandoned, std::move(tokens), {}};
  if (Relation* stored = engine.findRelation(tokens.front())) {
    ExpressionNode name;
    name.kind = NodeKind::Relation;
    name.word = take(tokens);
    name.relation = stored;
    node.children.push_back(std::move(name));
    return {Outcome::Done, std::move(tokens), std::move(node)};
  }
  // A token that is neither a stored name nor "(" is no failure: the half-built `node` is dropped
  // for an Empty tree, the outcome is Done and the token stays in the rest.
  if (!nextIs(tokens, "(")) {
    if (engine.diagnosing()) diagnoseNoOperand(tokens, engine);
    return {Outcome::Done, std::move(tokens), {}};
  }
  ReadExpression operand = readExpression(tokens, engine);
  if (operand.outcome != Outcome::Done) return {operand.outcome, std::move(tokens), {}};
  node.children.push_back(std::move(operand.tree));
  return {Outcome::Done, std::move(operand.rest), std::move(node)};
}
