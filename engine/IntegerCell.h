#pragma once
// How the operators of the extended language read a cell of an INTEGER
// column as a number: as conditions do (optional leading white space, an
// optional sign, decimal digits; whatever follows the digits is ignored, so
// "12abc" is 12), but in the signed 64-bit range, as a database's integers are.

#include <cstdint>
#include <optional>
#include <string_view>

// The integer that `cell` begins with, or nullopt when it begins with none or
// the integer lies outside the signed 64-bit range.
std::optional<std::int64_t> readIntegerCell(std::string_view cell);
