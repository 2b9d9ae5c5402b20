#pragma once
// Values and integers written as SQL literals.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "sql/Dialect.h"
#include "storage/Attribute.h"

// `value` as a string literal of `dialect`, or nullopt when the dialect's
// engines cannot hold it (a NUL byte anywhere; invalid UTF-8 where the
// engine checks it).
std::optional<std::string> stringLiteral(std::string_view value, const Dialect& dialect);

// Appends stringLiteral(value, dialect) to `out`; false, appending nothing,
// when there is none.
bool appendStringLiteral(std::string& out, std::string_view value, const Dialect& dialect);

// Appends integerReadingLiteral(value) to `out`.
void appendIntegerReading(std::string& out, std::string_view value);

// relsh's integer reading of `value` as an SQL literal: the number, or NULL
// when the value does not begin with a 32-bit integer.
std::string integerReadingLiteral(std::string_view value);

// The relsh language's reading of `value`: the signed 64-bit integer that
// the whole value is (an optional sign, then digits), as an SQL literal, or
// NULL when it is none. Appended to `out`.
void appendWholeIntegerReading(std::string& out, std::string_view value);

// A cell of `column` in the relsh language as "'text', reading": NULL's
// cell as "NULL, NULL", a DECIMAL's reading its value * 10^scale, any
// other's as appendWholeIntegerReading. False, appending nothing, when the
// text cannot be held (stringLiteral).
bool appendRelshCell(std::string& out, std::string_view cell, const Attribute& column, const Dialect& dialect);

// `number` as an SQL literal of every engine (the least 64-bit integer has
// no literal of its own: its negation overflows).
std::string integerLiteral(std::int64_t number);

// True when `text` is well-formed UTF-8.
bool isUtf8(std::string_view text);

// `text` made safe for a line comment: control characters and bytes that are
// not UTF-8 become "?", so every engine reads the comment whole.
std::string commentText(std::string_view text);
