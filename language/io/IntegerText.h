#pragma once
// Which texts are integers, for reading and writing data files. Both tests
// take a decimal number that fits a signed 32-bit integer, as the ordering
// comparisons of conditions read one.

#include <string_view>

// True for an optional "+" or "-" and then one to ten digits whose value fits
// in 32 bits: the values an existing INTEGER column takes from a file.
bool isIntegerText(std::string_view text);

// True for the integers written the one way a number is printed: "0", or an
// optional "-" and digits without a leading zero, in 32 bits. A column whose
// every value is one becomes INTEGER; "007" and "+5" stay text, so that the
// text of a code with leading zeros is kept as it was.
bool isCanonicalInteger(std::string_view text);
