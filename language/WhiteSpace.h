#pragma once

#include <array>

// Exactly the six white-space characters of the C locale (space, \t, \n, \v,
// \f, \r), whatever the locale: no byte above 127 is white space. A table
// lookup, because the tokenizer asks this for every byte of every line.
inline constexpr std::array<bool, 256> kWhiteSpaceBytes = [] {
  std::array<bool, 256> table{};
  for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) table[c] = true;
  return table;
}();

inline bool isWhiteSpace(char c) { return kWhiteSpaceBytes[static_cast<unsigned char>(c)]; }
