#pragma once
// Cells of INTEGER and DECIMAL columns read as numbers, and numbers of two
// scales compared, for conditions.

#include <charconv>
#include <cstdint>
#include <string_view>

#include "storage/Decimal.h"

// Reads `cell` as value * 10^scale (a DECIMAL cell) or as an integer with an
// optional leading + (an INTEGER cell); false for anything else, NULL's cell
// among them.
inline bool readNumberCell(std::string_view cell, bool decimal, std::int64_t& value) {
  if (decimal) return readDecimalCell(cell, value);
  if (!cell.empty() && cell.front() == '+') cell.remove_prefix(1);
  const char* end = cell.data() + cell.size();
  auto [stop, error] = std::from_chars(cell.data(), end, value);
  return error == std::errc() && stop == end && !cell.empty();
}

// -1, 0 or 1 as left * 10^-leftScale is below, equal to or above
// right * 10^-rightScale; exact, on 128 bits.
inline int compareScaled(std::int64_t left, int leftScale, std::int64_t right, int rightScale) {
  __int128 a = left;
  __int128 b = right;
  for (int i = leftScale; i < rightScale; ++i) a *= 10;
  for (int i = rightScale; i < leftScale; ++i) b *= 10;
  return a < b ? -1 : a > b;
}
