/*
 * Scans, one character at a time, the cells that readIntegerCellInto hands on: those with white
 * space, a plus, trailing text or over 18 digits.
 */
#include "engine/IntegerCell.h"


namespace {
bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Any cell, by the whole rule.
bool readAnyIntegerCell(std::string_view cell, std::int64_t& result) {
  std::size_t at = 0;
  while (at < cell.size() && isWhiteSpace(cell[at])) ++at;
  bool negative = at < cell.size() && cell[at] == '-';
  if (at < cell.size() && (cell[at] == '-' || cell[at] == '+')) ++at;
  // An empty cell or a lone sign fails here, with result left unwritten.
  if (at == cell.size() || !isDigit(cell[at])) return false;
  // Accumulated negatively, so that the most negative value reads too.
  std::int64_t value = 0;
  for (; at < cell.size() && isDigit(cell[at]); ++at) {
    if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, cell[at] - '0', &value)) {
      return false;
    }
  }
  // Without a minus, 9223372036854775808 also accumulates to INT64_MIN, whose negation below would
  // overflow.
  if (!negative && value == INT64_MIN) return false;
  result = negative ? value : -value;
  return true;
}

}  // namespace

bool readAnyIntegerCellInto(std::string_view cell, std::int64_t& value) { return readAnyIntegerCell(cell, value); }
