#pragma once
// What the expression reader reports on the diagnostics channel (Diagnose.h)
// where the plain language gives an empty relation or a vague message. Call
// only when engine.diagnosing() is true.

#include <string_view>

#include "engine/DBEngine.h"
#include "language/TokenList.h"

// An operand was needed where the first of `tokens` stands (or the list ended).
void diagnoseNoOperand(const TokenList& tokens, DBEngine& engine);
// The form `word` (select, project, rename) without its "(" list.
void diagnoseFormWithoutList(std::string_view word, const TokenList& tokens, DBEngine& engine);
// A "(" list that no ")" closes; `tokens` follow the "(".
void diagnoseListNotClosed(const TokenList& tokens, DBEngine& engine);
