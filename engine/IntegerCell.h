#pragma once
// How the operators of the extended language read a cell of an INTEGER
// column as a number: as conditions do (optional leading white space, an
// optional sign, decimal digits; whatever follows the digits is ignored, so
// "12abc" is 12), but in the signed 64-bit range, as a database's integers are.

#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "storage/Decimal.h"

// Whether `cell` begins with an integer in the signed 64-bit range; if so,
// it is written to `value`. Inline for the usual cell (below): the loops of
// sums and groupings read one a row.
inline bool readIntegerCellInto(std::string_view cell, std::int64_t& value);
// The same for any cell, by the whole rule, out of line.
bool readAnyIntegerCellInto(std::string_view cell, std::int64_t& value);

// The integer that `cell` begins with, or nullopt when it begins with none or
// the integer lies outside the signed 64-bit range. Inline over the flag: an
// optional handed back from another file goes through memory in a way that
// stalls the processor, the largest cost of a sum.
inline std::optional<std::int64_t> readIntegerCell(std::string_view cell) {
  std::int64_t value = 0;
  if (!readIntegerCellInto(cell, value)) return std::nullopt;
  return value;
}

namespace integer_cell {
constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

// The `count` (at most eight) bytes at `bytes` as a word, the first in its
// lowest byte, without reading past them: from four on by two overlapping
// loads (whose common bytes agree), and not by a copy of variable length,
// which costs a call.
inline std::uint64_t wordOfBytes(const char* bytes, std::size_t count) {
  if (count >= 4) {
    std::uint32_t low = 0, high = 0;
    std::memcpy(&low, bytes, 4);
    std::memcpy(&high, bytes + count - 4, 4);
    return low | std::uint64_t{high} << (8 * (count - 4));
  }
  std::uint64_t word = 0;
  for (std::size_t at = 0; at < count; ++at) word |= std::uint64_t{static_cast<unsigned char>(bytes[at])} << (8 * at);
  return word;
}

// Up to eight digits (1 to 8) read at once, as the bytes of a word, the
// first digit in its lowest byte; false when a byte is not a digit.
inline bool readDigitWord(const char* digits, std::size_t count, std::int64_t& value) {
  std::uint64_t word = wordOfBytes(digits, count);
  std::uint64_t used = count == 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
  // A digit's high half is 3, and stays 3 when 6 is added to it.
  std::uint64_t threes = (kEveryByte * 0x30) & used;
  if ((word & kEveryByte * 0xF0) != threes || ((word + kEveryByte * 0x06) & kEveryByte * 0xF0) != threes) {
    return false;
  }
  // Digit values, moved up so that the bytes below them read as leading
  // zeros, then combined in pairs, fours and eights.
  word = (word - threes) << (8 * (8 - count));
  word = (word * 10 + (word >> 8)) & 0x00FF00FF00FF00FFULL;
  word = (word * 100 + (word >> 16)) & 0x0000FFFF0000FFFFULL;
  word = (word * 10000 + (word >> 32)) & 0xFFFFFFFFULL;
  value = static_cast<std::int64_t>(word);
  return true;
}

// At most 18 digits, which cannot overflow.
inline bool readDigits(const char* digits, std::size_t count, std::int64_t& result) {
  std::int64_t value = 0;
  for (std::size_t at = 0; at < count; ++at) {
    if (digits[at] < '0' || digits[at] > '9') return false;
    value = value * 10 + (digits[at] - '0');
  }
  result = value;
  return true;
}
}  // namespace integer_cell

// The usual cell, an optional "-" and at most 18 digits, needs no test of
// overflow, and one of at most eight digits is read at once; any other goes
// by the whole rule.
inline bool readIntegerCellInto(std::string_view cell, std::int64_t& value) {
  std::size_t first = !cell.empty() && cell[0] == '-' ? 1 : 0;
  std::size_t count = cell.size() - first;
  if (count == 0 || count > 18) return readAnyIntegerCellInto(cell, value);
  bool read = count <= 8 ? integer_cell::readDigitWord(cell.data() + first, count, value) : integer_cell::readDigits(cell.data() + first, count, value);
  if (!read) return readAnyIntegerCellInto(cell, value);
  if (first == 1) value = -value;
  return true;
}

// A number column's cell as a number: an INTEGER's value, or a DECIMAL's
// value * 10^s (the column's cells are the one print of their values).
inline bool readNumberCell(std::string_view cell, bool decimal, std::int64_t& value) {
  return decimal ? readDecimalCell(cell, value) : readIntegerCellInto(cell, value);
}
