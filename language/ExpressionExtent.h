#pragma once
// How far an expression reaches, by the grammar alone: for the diagnostics
// that name the tokens a statement leaves unread. The evaluator's own
// leftover tokens follow each form's rules and do not say where the
// expression ended, so this reads the forms again without the catalogue:
//
//   expression -> WORD { "(" list ")" } operand      select project rename sort group distinct
//              |  "(" N [ step ] [ ")" ]
//              |  N [ step ]
//   step       -> INFIX [ "(" list ")" ] operand     the operator table's (ExpressionOperators.h)
//   operand    -> N | "(" expression [ ")" ]
//
// A form the grammar cannot read ends where it stops, so that only tokens
// past a complete expression count as unread.

#include <cstddef>

#include "engine/DBEngine.h"
#include "language/TokenList.h"

struct ExpressionExtent {
  std::size_t end = 0;           // index of the first token the expression does not take
  std::size_t lastOperand = 0;   // index where its rightmost operand begins
  bool lastOperandIsName = false;
};

// The infix operators are those of the table under `settings`.
ExpressionExtent expressionExtent(const TokenList& tokens, const EngineSettings& settings);
