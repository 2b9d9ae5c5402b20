#pragma once
// The INSERT line in the form scripts and saved files mostly hold it: one
// blank between tokens. Read without listing its tokens, it takes the fast
// path at a fraction of the cost of reading any INSERT line.

#include <string_view>

#include "engine/DBEngine.h"
#include "language/statements/RowViews.h"

// When `line` is exactly INSERT INTO name VALUES FROM ( v , v , ... ) ; with
// one blank between its tokens and no other white space, at most 256 bytes
// and kMaxTokens tokens long, `name` a relation of the engine with one column
// for each value, every value of its column's kind (for a string column a
// plain string literal, "text" with no other quote inside), and none of them
// the token ",", ";" or ")": returns the first relation of that name and
// sets row's values to views into `line` (a literal's text between its
// quotes). These are the relation and values that the token walk of the fast
// path finds in such a line. Otherwise returns null; `row` is then undefined.
const Relation* readSpacedInsert(std::string_view line, const DBEngine& engine, RowValues& row);
