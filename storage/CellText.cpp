#include "storage/CellText.h"

namespace {
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the `count` lowest digits of `value` (leading zeros as needed) so
// that the last ends just before `end`, two at a time; returns the first.
char* writeDigits(std::uint64_t value, int count, char* end) {
  for (; count >= 2; count -= 2) {
    std::size_t pair = static_cast<std::size_t>(value % 100) * 2;
    value /= 100;
    *--end = kDigitPairs[pair + 1];
    *--end = kDigitPairs[pair];
  }
  if (count == 1) *--end = static_cast<char>('0' + value % 10);
  return end;
}

int digitCount(std::uint64_t value) {
  int count = 1;
  for (std::uint64_t limit = 10; count < 20 && value >= limit; limit *= 10) ++count;
  return count;
}
}  // namespace

// Numbers are printed on every read of a numeric cell that is not compared
// as a number: a hot path, so by pairs of digits from a table.
CellText CellText::ofAnyNumber(std::int64_t scaled, int scale) {
  CellText text;
  text.printed_ = true;
  // The magnitude of INT64_MIN does not fit in an int64_t.
  std::uint64_t magnitude = scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  char* end = text.print_ + kPrintRoom;
  char* at = end;
  if (scale > 0) {
    std::uint64_t unit = 1;
    for (int i = 0; i < scale; ++i) unit *= 10;
    at = writeDigits(magnitude % unit, scale, at);
    *--at = '.';
    magnitude /= unit;
  }
  at = writeDigits(magnitude, digitCount(magnitude), at);
  if (scaled < 0) *--at = '-';
  text.size_ = static_cast<std::size_t>(end - at);
  return text;
}
