#pragma once
// The expression reader: tokens in, a tree (ExpressionTree.h) out. Reading
// does the catalogue look-ups, the syntax checks and the fatal syntax errors,
// in token order, and writes their messages; it applies no operator.
// Evaluating the tree afterwards (ExpressionEval.h) writes the operators'
// messages, so that together they keep the order of a one-pass evaluation:
// every form reads its operand last, and a left operand is always a name.

#include "engine/DBEngine.h"
#include "language/ExpressionTree.h"
#include "language/Outcome.h"
#include "language/TokenList.h"

struct ReadExpression {
  Outcome outcome = Outcome::Done;
  TokenList rest;       // the tokens the expression did not consume
  ExpressionNode tree;  // Empty when the outcome is not Done
};

// Reads the expression at the front of `tokens`. Abandoned (its message
// written) when a form needs a token after the last, a list is not closed by
// ")" or nesting is too deep; Fatal after "project" or "rename" without "(".
ReadExpression readExpression(TokenList tokens, DBEngine& engine);
