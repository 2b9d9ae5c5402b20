#pragma once
// The expression evaluator's internal face. `expression` (Parser.h) is
// evaluateExpression followed by one copy of a borrowed result; callers that
// only read the value (SHOW) or move it into the catalogue (queries) use
// evaluateExpression and so copy no stored relation they do not keep.

#include "engine/DBEngine.h"
#include "plan/Operand.h"
#include "language/Outcome.h"
#include "language/TokenList.h"

struct Evaluated {
  Outcome outcome = Outcome::Done;  // not Done: the run halted, `value` is empty
  TokenList rest;                   // the tokens the expression did not consume
  Operand value = Operand::empty();
};

// Reads the expression at the front of `tokens` into a tree
// (ExpressionReader.h) and evaluates it (ExpressionEval.h).
Evaluated evaluateExpression(TokenList tokens, DBEngine& engine);
