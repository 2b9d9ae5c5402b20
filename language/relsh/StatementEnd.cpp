#include "language/relsh/StatementEnd.h"

#include <cstring>

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

const char* find(const char* from, const char* to, char c) {
  const void* found = std::memchr(from, c, static_cast<std::size_t>(to - from));
  return found != nullptr ? static_cast<const char*>(found) : to;
}

// The last byte of [from, to) that is not white space, or 0.
char lastSignificant(const char* from, const char* to) {
  while (to > from && isBlank(to[-1])) --to;
  return to > from ? to[-1] : 0;
}

// Where a comment begins in the line, or its end: a "--" outside quotes.
const char* commentStart(const char* at, const char* end) {
  bool quoted = false;
  for (; at < end; ++at) {
    if (*at == '"') quoted = !quoted;
    if (!quoted && *at == '-' && at + 1 < end && at[1] == '-') return at;
  }
  return end;
}
}  // namespace

// A line without "-" holds no comment: its last byte that is not white space
// is the one that counts.
void StatementEnd::feed(std::string_view line) {
  const char* at = line.data();
  const char* end = at + line.size();
  const char* stop = find(at, end, '-') == end ? end : commentStart(at, end);
  if (char c = lastSignificant(at, stop)) last = c;
}

std::size_t lastStatementEnd(std::string_view text) {
  std::size_t found = 0;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '\n') {
      quoted = false;  // a value ends on its line
    } else if (c == '"') {
      quoted = !quoted;
    } else if (quoted) {
      continue;
    } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
      while (i + 1 < text.size() && text[i + 1] != '\n') ++i;  // a comment, to the end of its line
    } else if (c == ';') {
      found = i + 1;
    }
  }
  return found;
}
