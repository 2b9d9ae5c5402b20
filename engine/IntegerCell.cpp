#include "engine/IntegerCell.h"

#include <cstring>

namespace {
bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Any cell, by the whole rule.
bool readAnyIntegerCell(std::string_view cell, std::int64_t& result) {
  std::size_t at = 0;
  while (at < cell.size() && isWhiteSpace(cell[at])) ++at;
  bool negative = at < cell.size() && cell[at] == '-';
  if (at < cell.size() && (cell[at] == '-' || cell[at] == '+')) ++at;
  if (at == cell.size() || !isDigit(cell[at])) return false;
  // Accumulated negatively, so that the most negative value reads too.
  std::int64_t value = 0;
  for (; at < cell.size() && isDigit(cell[at]); ++at) {
    if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, cell[at] - '0', &value)) {
      return false;
    }
  }
  if (!negative && value == INT64_MIN) return false;
  result = negative ? value : -value;
  return true;
}

constexpr std::uint64_t kEveryByte = 0x0101010101010101ULL;

// The `count` (at most eight) bytes at `bytes` as a word, the first in its
// lowest byte, without reading past them: from four on by two overlapping
// loads (whose common bytes agree), and not by a copy of variable length,
// which costs a call.
std::uint64_t wordOfBytes(const char* bytes, std::size_t count) {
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
bool readDigitWord(const char* digits, std::size_t count, std::int64_t& value) {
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
bool readDigits(const char* digits, std::size_t count, std::int64_t& result) {
  std::int64_t value = 0;
  for (std::size_t at = 0; at < count; ++at) {
    if (!isDigit(digits[at])) return false;
    value = value * 10 + (digits[at] - '0');
  }
  result = value;
  return true;
}
}  // namespace

// The usual cell, an optional "-" and at most 18 digits, needs no test of
// overflow, and one of at most eight digits is read at once; any other goes
// by the whole rule.
bool readIntegerCellInto(std::string_view cell, std::int64_t& value) {
  std::size_t first = !cell.empty() && cell[0] == '-' ? 1 : 0;
  std::size_t count = cell.size() - first;
  if (count == 0 || count > 18) return readAnyIntegerCell(cell, value);
  bool read = count <= 8 ? readDigitWord(cell.data() + first, count, value) : readDigits(cell.data() + first, count, value);
  if (!read) return readAnyIntegerCell(cell, value);
  if (first == 1) value = -value;
  return true;
}
