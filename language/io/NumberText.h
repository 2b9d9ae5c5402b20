#pragma once
// Which texts of a data file are numbers, for the relsh language's imports:
// what a column's values are like decides its type (INTEGER, DECIMAL(p,s) or
// text), and a column of a given type reads each value into its one print.

#include <cstdint>
#include <string>
#include <string_view>

// What one text is like as a number. A number is written the one way it is
// printed, up to its scale: an optional "-", then "0" or digits without a
// leading zero, then optionally "." and one or more digits. So "007", "+5",
// ".5", "1e3" and "-0" are texts, and the text of a code with leading zeros is
// kept as it was.
struct NumberShape {
  bool number = false;    // a number as above
  bool integer = false;   // a number without a point that fits a signed 64-bit integer
  int wholeDigits = 0;    // digits before the point, not counting a lone "0"
  int scale = 0;          // digits after the point
  bool negativeZero = false;  // "-0.0", whose print is "0.0"
};
NumberShape numberShape(std::string_view text);

// Reads an optional "+" or "-" and digits that fit a signed 64-bit integer
// into `print`, the integer's one print ("+012" is "12", "-0" is "0");
// false for any other text.
bool readIntegerText(std::string_view text, std::string& print);
