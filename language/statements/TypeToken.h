#pragma once
// The type token of a CREATE TABLE column, such as "INTEGER" or "VARCHAR(20)".

#include <optional>
#include <string>
#include <string_view>

struct ColumnType {
  std::string typeText;  // "INTEGER", or the text before the first "("
  int typeSize = 0;      // 0 for "INTEGER", else the number that was read
};

// Exactly "INTEGER" is the integer type, size 0. Any other token is a type
// text (before its first "(", the whole token without one) and a size: a
// decimal integer with an optional sign, read from just after the first "("
// (from the start without one) up to the first other character, so
// "VARCHAR(20" is size 20 and "12" is type "12" of size 12. Empty when no
// digits stand there or the number lies outside the signed 32-bit range.
std::optional<ColumnType> readTypeToken(std::string_view token);
