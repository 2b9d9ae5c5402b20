#pragma once
// DECIMAL(p,s) values: exact decimals of at most 18 digits, `s` of them after
// the point, held in a cell as their one print ("12.30" for 12.3 in a
// DECIMAL(5,2)), so that equal values are equal cells, and read as the
// integer value * 10^s for comparison, sorting and sums.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int kMaxDecimalDigits = 18;

struct DecimalType {
  int precision = 0;  // digits in all, 1..18
  int scale = 0;      // digits after the point, 0..precision
  bool operator==(const DecimalType&) const = default;
};

// The type a type text names when it is "DECIMAL(p,s)" or "DECIMAL(p)"
// (p <= 18, s <= p); false otherwise.
bool parseDecimalType(std::string_view typeText, DecimalType& type);
std::string decimalTypeText(DecimalType type);

enum class DecimalRead { Ok, NotANumber, TooManyDigits, TooManyDecimals };

// Reads `text` ([+|-] digits [. digits], or . digits) as a value of `type`
// into `scaled` (value * 10^scale). More digits after the point than the
// scale are refused, not rounded: a value that does not fit is an error.
DecimalRead readDecimal(std::string_view text, DecimalType type, std::int64_t& scaled);

// The one print of `scaled` / 10^scale: a leading "-" when negative, at
// least one digit before the point, exactly `scale` after it.
std::string printDecimal(std::int64_t scaled, int scale);

// Reads a cell that printDecimal wrote (any scale) into `scaled`: a fast
// path for the operators, which trust the cells of a DECIMAL column.
bool readDecimalCell(std::string_view cell, std::int64_t& scaled);

// 10^digits, for digits 0..18.
std::int64_t powerOfTen(int digits);
