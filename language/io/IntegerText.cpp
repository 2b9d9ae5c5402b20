/*
 * Tells whether a text is a 32-bit integer, loosely for values entering an INTEGER column and
 * strictly for the one printed form. Both tests make sure that the text is all digits and at most
 * ten long before fitsInt32 works out its value, so the 64-bit sum cannot overflow.
 */
#include "language/io/IntegerText.h"

#include <cstdint>

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of the digits, which must all be digits; at most ten of them.
std::int64_t valueOf(std::string_view digits) {
  std::int64_t value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

bool fitsInt32(std::string_view digits, bool negative) {
  std::int64_t value = valueOf(digits);
  // The negative range reaches one further: 2147483648 passes with a minus sign and fails without
  // one.
  return negative ? value <= std::int64_t{INT32_MAX} + 1 : value <= INT32_MAX;
}

bool allDigits(std::string_view text) {
  for (char c : text) {
    if (!isDigit(c)) return false;
  }
  return !text.empty();
}
}  // namespace

bool isIntegerText(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  return allDigits(text) && text.size() <= 10 && fitsInt32(text, negative);
}

bool isCanonicalInteger(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 10 || !allDigits(text)) return false;
  if (text.front() == '0') return text.size() == 1 && !negative;
  return fitsInt32(text, negative);
}
