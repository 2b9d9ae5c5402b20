#include "language/relsh/StatementEnd.h"

#include <cstring>

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

const char* find(const char* from, const char* to, char c) {
  const void* found = std::memchr(from, c, static_cast<std::size_t>(to - from));
  return found != nullptr ? static_cast<const char*>(found) : to;
}

// Where a comment begins in [from, to), or `to`.
const char* commentIn(const char* from, const char* to) {
  for (const char* dash = find(from, to, '-'); dash < to; dash = find(dash + 1, to, '-')) {
    if (dash + 1 < to && dash[1] == '-') return dash;
  }
  return to;
}
}  // namespace

// A line is read a stretch at a time: the bytes inside quotes are skipped
// with memchr, and a stretch outside them is searched for a comment, its
// last ";" and its last byte that is not white space; a line of a few quoted
// values costs a few calls, not a decision a byte.
void StatementEnd::feed(std::string_view line) {
  const char* begin = line.data();
  const char* end = begin + line.size();
  const char* at = begin;
  while (at < end) {
    if (inQuote) {
      const char* quote = find(at, end, '"');
      if (quote == end) {
        last = end[-1];
        break;
      }
      at = quote + 1;
      inQuote = false;
      last = '"';
      continue;
    }
    const char* quote = find(at, end, '"');
    const char* stop = commentIn(at, quote);
    for (const char* semicolon = stop; semicolon > at;) {
      if (*--semicolon != ';') continue;
      endOfLast = fed + static_cast<std::size_t>(semicolon - begin) + 1;
      break;
    }
    const char* significant = stop;
    while (significant > at && isBlank(significant[-1])) --significant;
    if (significant > at) last = significant[-1];
    if (stop < quote || quote == end) break;
    at = quote + 1;
    inQuote = true;
    last = '"';
  }
  fed += line.size() + 1;
}
