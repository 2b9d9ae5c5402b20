#pragma once
// How the operators of the extended language read a cell of an INTEGER
// column as a number: as conditions do (optional leading white space, an
// optional sign, decimal digits; whatever follows the digits is ignored, so
// "12abc" is 12), but in the signed 64-bit range, as a database's integers are.

#include <cstdint>
#include <optional>
#include <string_view>

// Whether `cell` begins with an integer in the signed 64-bit range; if so,
// it is written to `value`.
bool readIntegerCellInto(std::string_view cell, std::int64_t& value);

// The integer that `cell` begins with, or nullopt when it begins with none or
// the integer lies outside the signed 64-bit range. Inline over the flag: an
// optional handed back from another file goes through memory in a way that
// stalls the processor, the largest cost of a sum.
inline std::optional<std::int64_t> readIntegerCell(std::string_view cell) {
  std::int64_t value = 0;
  if (!readIntegerCellInto(cell, value)) return std::nullopt;
  return value;
}
