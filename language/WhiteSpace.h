#pragma once

// Exactly the six white-space characters of the C locale (space, \t, \n, \v,
// \f, \r), whatever the locale: no byte above 127 is white space.
inline bool isWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
