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

// The last byte of [from, to) that is not white space, or 0.
char lastSignificant(const char* from, const char* to) {
  while (to > from && isBlank(to[-1])) --to;
  return to > from ? to[-1] : 0;
}
}  // namespace

// A line without "-" holds no comment: its quotes only turn the state, and
// its last byte that is not white space is the one that counts. Other lines
// are read a stretch between quotes at a time.
void StatementEnd::feed(std::string_view line) {
  const char* at = line.data();
  const char* end = at + line.size();
  if (find(at, end, '-') == end) {
    for (const char* quote = find(at, end, '"'); quote < end; quote = find(quote + 1, end, '"')) inQuote = !inQuote;
    if (char c = inQuote ? (line.empty() ? 0 : end[-1]) : lastSignificant(at, end)) last = c;
    return;
  }
  while (at < end) {
    const char* quote = find(at, end, '"');
    if (inQuote) {
      if (quote == end) {
        last = end[-1];
        return;
      }
      inQuote = false;
      last = '"';
      at = quote + 1;
      continue;
    }
    const char* stop = commentIn(at, quote);
    if (char c = lastSignificant(at, stop)) last = c;
    if (stop < quote || quote == end) return;
    inQuote = true;
    last = '"';
    at = quote + 1;
  }
}

std::size_t lastStatementEnd(std::string_view text) {
  std::size_t found = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      while (i < text.size() && text[i] != '\n') ++i;  // a comment, to the end of its line
    } else if (c == ';') {
      found = i + 1;
    }
  }
  return found;
}
