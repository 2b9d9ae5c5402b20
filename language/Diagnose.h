#pragma once
// Diagnostics from the statement language (see engine/Diagnostics.h): each
// is placed at a token of the running line, so that the shell can name its
// column. Build a diagnostic's text only when engine.diagnosing() is true.

#include <string>
#include <string_view>

#include "engine/DBEngine.h"
#include "language/TokenList.h"

// Appends `item` to the list `list`, after `separator` unless it is the first.
void appendListed(std::string& list, std::string_view item, std::string_view separator = ", ");

// The names of the catalogue's relations in order, each once: "P, Q".
std::string relationNames(const DBEngine& engine);

// The 1-based column of `token` in the outermost running line, when it is a
// view into that line's tokens; 0 otherwise.
std::size_t columnOf(const DBEngine& engine, std::string_view token);

// Reports `text` at `token` (a token of the running line, or "" for the line
// as a whole). An error is counted also when no sink is set.
void reportError(DBEngine& engine, std::string_view token, std::string_view text);
void reportWarning(DBEngine& engine, std::string_view token, std::string_view text);

// Writes `message` (a plain message, which says what failed clearly) on
// standard output, and reports it, without its line feed, as an error at `at`.
void sayAndReport(DBEngine& engine, std::string_view message, std::string_view at);

// Reports the error `text` at the last token of `tokens`, or at the end of
// the line when there is none: for a statement that needed more.
void diagnoseAtEnd(DBEngine& engine, const TokenList& tokens, std::string_view text);
// The statement needed `word` where the first of `tokens` stands.
void diagnoseMissingWord(const TokenList& tokens, std::string_view word, DBEngine& engine);
// A warning at the first of `rest` when more than the final ";" is left of a
// statement that ran: those tokens were not read.
void warnOfIgnoredTokens(const TokenList& rest, DBEngine& engine);
// `name` (a token of the line) names no relation of the catalogue.
void diagnoseNoRelation(DBEngine& engine, std::string_view name);
// The look-up's plain message for `name`, then its diagnostic.
void reportMissingRelation(DBEngine& engine, std::string_view name);
