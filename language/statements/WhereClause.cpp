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
  std::size_t closing = 0;
  while (closing < tokens.size() && tokens[closing] != ")") ++closing;
  if (closing == tokens.size()) return ranOut();
  WhereClause clause{WhereClause::Form::Condition, tokens.slice(0, closing)};
  for (std::size_t taken = 0; taken < closing; ++taken) tokens.pop_front();
  return clause;
}
