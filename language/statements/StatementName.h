#pragma once
// What a relation or column name is: one rule for every statement and shell
// command that makes a name, so that whatever a session stores, a saved file
// and every statement read back as that same one name.

#include <string_view>

// True for a name that a statement line reads back as itself: a letter or
// "_", then letters, digits and "_". A letter is an ASCII letter or a
// well-formed UTF-8 character beyond ASCII that is no control, space,
// punctuation or symbol of the Latin-1 range (× and ÷ included) and of the
// blocks U+2000 to U+2BFF (punctuation, arrows, mathematical operators,
// shapes) and U+3000 to U+303F. So "", "a b", "x;y", "\"q\"", "1st" and a
// name with bytes that are not UTF-8 are no names.
bool isStatementName(std::string_view name);
