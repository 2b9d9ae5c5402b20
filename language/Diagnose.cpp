/*
 * Places diagnostics at tokens of the running line and passes them to the engine. Errors and
 * warnings go through reportError and reportWarning, which derive the column from where the
 * token's view lies, so callers must pass a view into the line and not a copy. The other report
 * functions choose the token and the text.
 */
#include "language/Diagnose.h"

#include <iostream>

#include "engine/EngineMessages.h"
#include "language/ExpressionOperators.h"
#include "language/LanguageMessages.h"


void appendListed(std::string& list, std::string_view item, std::string_view separator) {
  // An empty list counts as having no items yet, so an empty first item gets no separator after
  // it.
  if (!list.empty()) list.append(separator);
  list.append(item);
}

std::string relationNames(const DBEngine& engine) { return engine.relationNames(); }

std::size_t columnOf(const DBEngine& engine, std::string_view token) { return engine.columnOf(token); }

void reportError(DBEngine& engine, std::string_view token, std::string_view text) {
  engine.diagnose(Severity::Error, columnOf(engine, token), std::string(text));
}

void reportWarning(DBEngine& engine, std::string_view token, std::string_view text) {
  engine.diagnose(Severity::Warning, columnOf(engine, token), std::string(text));
}

void sayAndReport(DBEngine& engine, std::string_view message, std::string_view at) {
  std::cout << message;
  if (!engine.diagnosing()) return;
  while (message.ends_with('\n')) message.remove_suffix(1);
  reportError(engine, at, message);
}

void diagnoseAtEnd(DBEngine& engine, const TokenList& tokens, std::string_view text) {
  // Without diagnosing, the error is still counted, but no text is placed.
  if (!engine.diagnosing()) return engine.countError();
  std::string_view line = engine.diagnosticContext().lineText;
  // With no tokens, this empty view still points just past the line's last character, which keeps
  // a position that a plain "" would lose.
  std::string_view at = tokens.empty() ? line.substr(line.size()) : std::string_view(tokens.back());
  reportError(engine, at, text);
}

void diagnoseMissingWord(const TokenList& tokens, std::string_view word, DBEngine& engine) {
  if (tokens.empty()) return diagnoseAtEnd(engine, tokens, msg::expectedWord(word, ""));
  reportError(engine, tokens.front(), msg::expectedWord(word, tokens.front()));
}

void warnOfIgnoredTokens(const TokenList& rest, DBEngine& engine) {
  // A ";" there begins a second statement, which the dispatcher reports.
  if (rest.size() < 2 || rest.front() == ";" || !engine.diagnosing()) return;
  reportWarning(engine, rest.front(), msg::tokensIgnored(rest.front()));
}


void diagnoseNoRelation(DBEngine& engine, std::string_view name) {
  reportError(engine, name, msg::noRelationNamed(name, relationNames(engine)));
}

void reportMissingRelation(DBEngine& engine, std::string_view name) {
  engine.reportRelationMissing();
  if (engine.diagnosing()) diagnoseNoRelation(engine, name);
}
