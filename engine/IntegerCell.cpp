#include "engine/IntegerCell.h"

namespace {
bool isWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Any cell, by the whole rule.
std::optional<std::int64_t> readAnyIntegerCell(std::string_view cell) {
  std::size_t at = 0;
  while (at < cell.size() && isWhiteSpace(cell[at])) ++at;
  bool negative = at < cell.size() && cell[at] == '-';
  if (at < cell.size() && (cell[at] == '-' || cell[at] == '+')) ++at;
  if (at == cell.size() || !isDigit(cell[at])) return std::nullopt;
  // Accumulated negatively, so that the most negative value reads too.
  std::int64_t value = 0;
  for (; at < cell.size() && isDigit(cell[at]); ++at) {
    if (__builtin_mul_overflow(value, 10, &value) || __builtin_sub_overflow(value, cell[at] - '0', &value)) {
      return std::nullopt;
    }
  }
  if (negative) return value;
  if (value == INT64_MIN) return std::nullopt;
  return -value;
}
}  // namespace

// The usual cell, an optional "-" and at most 18 digits, needs no test of
// overflow; any other goes by the whole rule.
std::optional<std::int64_t> readIntegerCell(std::string_view cell) {
  std::size_t first = !cell.empty() && cell[0] == '-' ? 1 : 0;
  if (cell.size() == first || cell.size() - first > 18) return readAnyIntegerCell(cell);
  std::int64_t value = 0;
  for (std::size_t at = first; at < cell.size(); ++at) {
    if (!isDigit(cell[at])) return readAnyIntegerCell(cell);
    value = value * 10 + (cell[at] - '0');
  }
  return first == 1 ? -value : value;
}
