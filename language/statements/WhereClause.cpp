/*
 * Sorts the tail of a statement into one of four forms by its first tokens, consuming them as it
 * goes; callers switch on the form, and both failure helpers return an empty condition.
 */
#include "language/statements/WhereClause.h"

#include <iostream>

#include "language/Diagnose.h"
#include "language/Tokens.h"
#include "language/LanguageMessages.h"

namespace {

WhereClause ranOut(const TokenList& tokens, DBEngine& engine) {
  std::cout << msg::kSyntaxError;
  diagnoseAtEnd(engine, tokens, msg::kWhereNotClosed);
  return {WhereClause::Form::RanOut, {}};
}

WhereClause invalid(const TokenList& tokens, DBEngine& engine) {
  if (engine.diagnosing()) diagnoseMissingWord(tokens, "WHERE ( CONDITION ) or ;", engine);
  return {WhereClause::Form::Invalid, {}};
}

}  // namespace

WhereClause readWhereClause(TokenList& tokens, DBEngine& engine) {
  if (tokens.empty()) return ranOut(tokens, engine);
  // The ";" stays in the list.
  if (nextIs(tokens, ";")) return {WhereClause::Form::EveryRow, {}};
  if (!nextIs(tokens, "WHERE")) return invalid(tokens, engine);
  tokens.pop_front();
  if (!nextIs(tokens, "(")) return invalid(tokens, engine);
  tokens.pop_front();
  std::optional<std::size_t> closing = findClosingParenthesis(tokens);
  if (!closing) return ranOut(tokens, engine);
  WhereClause clause{WhereClause::Form::Condition, tokens.slice(0, *closing)};
  // Cut only after the condition is sliced, since the index counts from the old front: in "A = 1 )
  // ;" it is 3.
  tokens = tokens.slice(*closing, tokens.size());
  return clause;
}
