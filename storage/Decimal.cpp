/*
 * Converts DECIMAL(p,s) values between text and a scaled 64-bit integer, and type texts to and
 * from DecimalType. Outside text goes through readDecimal, which checks every character and both
 * digit limits. Cells that printDecimal wrote can take the shorter readDecimalCell, which checks
 * neither precision nor scale. The functions share no state, so the caller must pass the same
 * scale to printing as to reading.
 */
#include "storage/Decimal.h"

#include <charconv>

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool readSmallNumber(std::string_view text, int& value) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars accepts a leading minus and stops at the first character it cannot use, so the
  // digit and end checks refuse "-5" and "5 ". A number too large for int comes back as an error.
  return error == std::errc() && end == text.data() + text.size() && !text.empty() && isDigit(text.front());
}
}  // namespace

std::int64_t powerOfTen(int digits) {
  std::int64_t value = 1;
  for (int i = 0; i < digits; ++i) value *= 10;
  return value;
}

bool parseDecimalType(std::string_view typeText, DecimalType& type) {
  constexpr std::string_view kPrefix = "DECIMAL(";
  if (!typeText.starts_with(kPrefix) || !typeText.ends_with(")")) return false;
  std::string_view inside = typeText.substr(kPrefix.size(), typeText.size() - kPrefix.size() - 1);
  std::size_t comma = inside.find(',');
  DecimalType read;
  // Without a comma the position is npos, so substr takes the whole inside and the scale stays 0:
  // "DECIMAL(7)" is (7,0).
  if (!readSmallNumber(inside.substr(0, comma), read.precision)) return false;
  if (comma != std::string_view::npos && !readSmallNumber(inside.substr(comma + 1), read.scale)) return false;
  if (read.precision < 1 || read.precision > kMaxDecimalDigits || read.scale > read.precision) return false;
  // Assigned only after every check, so a refused text leaves the caller's type as it was.
  type = read;
  return true;
}

std::string decimalTypeText(DecimalType type) {
  return "DECIMAL(" + std::to_string(type.precision) + "," + std::to_string(type.scale) + ")";
}

DecimalRead readDecimal(std::string_view text, DecimalType type, std::int64_t& scaled) {
  bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  std::size_t point = text.find('.');
  std::string_view whole = text.substr(0, point);
  std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // Refuses "", "-" and ".", while "5." and ".5" pass, since one side of the point is enough.
  if (whole.empty() && fraction.empty()) return DecimalRead::NotANumber;
  for (char c : whole) {
    if (!isDigit(c)) return DecimalRead::NotANumber;
  }
  for (char c : fraction) {
    if (!isDigit(c)) return DecimalRead::NotANumber;
  }
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  while (fraction.size() > static_cast<std::size_t>(type.scale) && fraction.back() == '0') fraction.remove_suffix(1);
  // Zeros beyond the scale are already gone, so at scale 2 "1.500" is read and "1.505" refused.
  if (fraction.size() > static_cast<std::size_t>(type.scale)) return DecimalRead::TooManyDecimals;
  // DECIMAL(5,2) leaves three digits before the point, so 1234 is refused although it has fewer
  // than five digits.
  if (whole.size() > static_cast<std::size_t>(type.precision - type.scale)) return DecimalRead::TooManyDigits;
  std::int64_t value = 0;
  for (char c : whole) value = value * 10 + (c - '0');
  // Missing decimals count as zeros: "12.3" at scale 2 goes 12, 123, 1230. At most 18 digits get
  // here, which an int64_t holds.
  for (int i = 0; i < type.scale; ++i) {
    value = value * 10 + (static_cast<std::size_t>(i) < fraction.size() ? fraction[static_cast<std::size_t>(i)] - '0' : 0);
  }
  scaled = negative ? -value : value;
  return DecimalRead::Ok;
}

std::string printDecimal(std::int64_t scaled, int scale) {
  // The magnitude of INT64_MIN does not fit in an int64_t.
  std::uint64_t magnitude = scaled < 0 ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  std::string digits = std::to_string(magnitude);
  // Pads to scale + 1 digits so that one stands before the point: 5 at scale 2 becomes "005", then
  // "0.05".
  if (digits.size() <= static_cast<std::size_t>(scale)) digits.insert(0, static_cast<std::size_t>(scale) + 1 - digits.size(), '0');
  if (scale > 0) digits.insert(digits.size() - static_cast<std::size_t>(scale), 1, '.');
  return scaled < 0 ? "-" + digits : digits;
}

bool readDecimalCell(std::string_view cell, std::int64_t& scaled) {
  bool negative = !cell.empty() && cell.front() == '-';
  if (negative) cell.remove_prefix(1);
  if (cell.empty()) return false;
  std::uint64_t value = 0;
  for (char c : cell) {
    // Skipping the point yields the scaled integer directly, "12.30" giving 1230.
    if (c == '.') continue;
    if (!isDigit(c)) return false;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  scaled = negative ? -static_cast<std::int64_t>(value) : static_cast<std::int64_t>(value);
  return true;
}
