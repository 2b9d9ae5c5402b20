#pragma once

// Exactly the six white-space characters of the C locale (space, \t, \n, \v,
// \f, \r), whatever the locale: no byte above 127 is white space. \t to \r are
// the contiguous codes 9 to 13.
inline bool isWhiteSpace(char c) {
  return c == ' ' || static_cast<unsigned char>(c - '\t') <= '\r' - '\t';
}
