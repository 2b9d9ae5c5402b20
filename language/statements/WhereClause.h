#pragma once
// The tail of UPDATE and DELETE FROM that says which rows of the stored
// relation change.

#include "engine/DBEngine.h"
#include "language/TokenList.h"

struct WhereClause {
  enum class Form {
    EveryRow,   // ";" stands where the clause would: every row
    Condition,  // WHERE "(" tokens ")": the rows that `condition` keeps
    Invalid,    // anything else: no row changes, nothing is written
    RanOut,     // the list ended before the clause's ")"; "Syntax error!" is written
  };
  Form form = Form::Invalid;
  TokenList condition;  // Form::Condition: the tokens between "(" and ")"
};

// where-clause -> ";" | WHERE "(" condition-tokens ")"
// Reads from the front of `tokens`; for Form::Condition the ")" is left in
// place. A WHERE without "(" reads no condition (Form::Invalid). Both
// Invalid and RanOut are reported as error diagnostics.
WhereClause readWhereClause(TokenList& tokens, DBEngine& engine);
