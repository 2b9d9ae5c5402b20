/*
 * Classifies number texts by their characters alone, without converting them, so no value can
 * overflow on the way. numberShape accepts only the printed form and measures it; readIntegerText
 * is looser about signs and leading zeros and writes the printed form. Both rely on digitRun and
 * fitsInt64.
 */
#include "language/io/NumberText.h"

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::size_t digitRun(std::string_view text, std::size_t from) {
  std::size_t at = from;
  while (at < text.size() && isDigit(text[at])) ++at;
  return at - from;
}

// Whether `digits` (at most 19, no leading zero) fit a signed 64-bit integer.
bool fitsInt64(std::string_view digits, bool negative) {
  constexpr std::string_view kLargest = "9223372036854775807";
  constexpr std::string_view kLeast = "9223372036854775808";
  // Without leading zeros the shorter text is the smaller number, and texts of equal length
  // compare like their numbers. 9223372036854775808 fits only with a minus.
  if (digits.size() != kLargest.size()) return digits.size() < kLargest.size();
  return digits <= (negative ? kLeast : kLargest);
}
}  // namespace

NumberShape numberShape(std::string_view text) {
  NumberShape shape;
  bool negative = text.starts_with('-');
  std::string_view body = text.substr(negative ? 1 : 0);
  std::size_t whole = digitRun(body, 0);
  if (whole == 0 || (whole > 1 && body.front() == '0')) return shape;
  std::size_t fraction = 0;
  if (whole < body.size()) {
    if (body[whole] != '.') return shape;
    fraction = digitRun(body, whole + 1);
    // Refuses "1." and "1.2.3".
    if (fraction == 0 || whole + 1 + fraction != body.size()) return shape;
  }
  bool zero = whole == 1 && body.front() == '0';
  if (negative && zero && fraction == 0) return shape;  // "-0" is no print of a number
  if (whole > 19) return shape;  // no column type holds it: a text
  shape.number = true;
  // "-12.50" gives 2 whole digits and scale 2, "0.05" gives 0 and 2.
  shape.wholeDigits = zero ? 0 : static_cast<int>(whole);
  shape.scale = static_cast<int>(fraction);
  shape.integer = fraction == 0 && fitsInt64(body.substr(0, whole), negative);
  shape.negativeZero = negative && zero && body.find_first_not_of("0.") == std::string_view::npos;
  return shape;
}

bool readIntegerText(std::string_view text, std::string& print) {
  bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || digitRun(text, 0) != text.size()) return false;
  while (text.size() > 1 && text.front() == '0') text.remove_prefix(1);
  // The zeros had to go first, since fitsInt64 judges by length. `print` is untouched on failure.
  if (!fitsInt64(text, negative)) return false;
  print.clear();
  if (negative && text != "0") print.push_back('-');
  print.append(text);
  return true;
}
