#pragma once
// The expression evaluator's internal face. `expression` (Parser.h) is
// evaluateExpression followed by one copy of a borrowed result; callers that
// only read the value (SHOW) or move it into the catalogue (queries) use
// evaluateExpression and so copy no stored relation they do not keep.
//
// Every function reads its forms from the front of its own TokenList and
// returns what is left. When a sub-evaluation halts the run (a fatal error,
// nesting too deep, a form cut off at the end of the list) they return at once
// with the empty relation; the caller checks engine.halted().

#include "engine/DBEngine.h"
#include "language/Operand.h"
#include "language/TokenList.h"

// The one-pass evaluator, kept beside the tree for the differential run.
namespace legacy {

struct Evaluated {
  TokenList rest;
  Operand value;
};

Evaluated evaluateExpression(TokenList tokens, DBEngine& engine);

// The forms that begin with a word; each receives the list with its word still
// at the front.
Evaluated selectForm(TokenList tokens, DBEngine& engine);
Evaluated projectForm(TokenList tokens, DBEngine& engine);
Evaluated renameForm(TokenList tokens, DBEngine& engine);

// The tokens up to the first ")" at the front of `tokens`, which must have
// just lost its "(": the list inside and the list behind the ")". When no ")"
// closes the list, writes "Syntax error!", abandons the statement and gives
// empty lists.
std::pair<TokenList, TokenList> cutAtClosingParenthesis(const TokenList& tokens, DBEngine& engine);

}  // namespace legacy
