#include "language/statements/WhereClause.h"

#include <iostream>

#include "language/Tokens.h"
#include "language/LanguageMessages.h"

namespace {

WhereClause ranOut() {
  std::cout << msg::kSyntaxError;
  return {WhereClause::Form::RanOut, {}};
}

}  // namespace

WhereClause readWhereClause(TokenList& tokens) {
  if (tokens.empty()) return ranOut();
  if (nextIs(tokens, ";")) return {WhereClause::Form::EveryRow, {}};
  if (!nextIs(tokens, "WHERE")) return {WhereClause::Form::Invalid, {}};
  tokens.pop_front();
  if (!nextIs(tokens, "(")) return {WhereClause::Form::Invalid, {}};
  tokens.pop_front();
  std::optional<std::size_t> closing = findClosingParenthesis(tokens);
  if (!closing) return ranOut();
  WhereClause clause{WhereClause::Form::Condition, tokens.slice(0, *closing)};
  tokens = tokens.slice(*closing, tokens.size());
  return clause;
}
