/*
 * Turns the points where the expression reader gives up into reports on the diagnostics channel.
 * Where a report names the first remaining token, an exhausted list is handled apart, because
 * front() needs an element.
 */
#include "language/ExpressionDiagnostics.h"

#include "engine/EngineMessages.h"
#include "language/Diagnose.h"
#include "language/LanguageMessages.h"

void diagnoseNoOperand(const TokenList& tokens, DBEngine& engine) {
  if (tokens.empty()) return diagnoseAtEnd(engine, tokens, msg::noRelationNamed(";", ""));
  reportError(engine, tokens.front(), msg::noRelationNamed(tokens.front(), relationNames(engine)));
}

void diagnoseFormWithoutList(std::string_view word, const TokenList& tokens, DBEngine& engine) {
  std::string_view at = tokens.empty() ? std::string_view() : std::string_view(tokens.front());
  reportError(engine, at, msg::formNeedsList(word));
}

void diagnoseListNotClosed(const TokenList& tokens, DBEngine& engine) {
  diagnoseAtEnd(engine, tokens, msg::kListNotClosed);
}
