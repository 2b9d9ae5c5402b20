#pragma once
// A relation as the translated SQL holds it. Every row carries, beside its
// values, the row's place in relsh's order (`ord`, unique in the relation) and,
// for each value, relsh's integer reading of it (NULL when the value does not
// begin with a 32-bit integer). The readings are computed by relsh itself
// wherever a value enters (INSERT, UPDATE), so no engine ever converts text:
// ordering comparisons compare readings, `==` and `!=` compare the text.
//
// Values are text in every column, INTEGER columns too: relsh keeps "07" and
// "7" apart, and an INTEGER column may hold any unquoted token.
//
// In the relsh language a reading is the whole value as a signed 64-bit
// integer (NULL when it is none); a DECIMAL(p,s) value's is its value * 10^s,
// exact in every engine (sqlite has no exact decimal type), with the text its
// one print ("12.30"). NULL is NULL in both columns, so SQL's NULL does what
// relsh's does: no comparison holds for it, and aggregates skip it.

#include <string>
#include <vector>

#include "storage/Relation.h"

// The SQL names of one column of a stored table: its text and its reading.
struct SqlColumn {
  std::string text;
  std::string reading;
};

// A table of the script, standing for one relation of relsh's catalogue.
struct SqlTable {
  std::string name;
  std::vector<SqlColumn> columns;  // in the relation's column order
};

// The value of an expression, or of one of its parts: a step of the query
// (WITH name AS ...) whose columns are ord, c1, n1, c2, n2, ... (value and
// reading of each column, in order), and the relation relsh would compute,
// without rows, for its column names and types.
struct SqlRelation {
  Relation schema{"TEMP"};
  std::string step;
};
