#pragma once
// What the dispatcher reports on the diagnostics channel (Diagnose.h) beside
// its plain messages: why a line is no statement, and what would be one.

#include <span>
#include <string_view>

#include "engine/DBEngine.h"
#include "language/TokenList.h"

// The line does not end in the token ";" (the plain message is written).
void diagnoseMissingSemicolon(const TokenList& tokens, DBEngine& engine);
// The line begins no statement (the plain message is written).
void diagnoseNoStatement(const TokenList& tokens, DBEngine& engine);
// A ";" before the last token: the line holds more than one statement, and
// only the first runs.
void warnOfSecondStatement(const TokenList& tokens, DBEngine& engine);
// The statement words, in the order the dispatcher tests them.
std::span<const std::string_view> statementWords();
