// The tokenizer: a statement's tokens are its runs of characters between
// white space; nothing else separates them. The line is scanned twice, once
// to count the tokens and once to cut them, so the token array is allocated
// once per line: tokenizing is the largest cost of replaying a file.
#include <iostream>
#include <string_view>

#include "language/Parser.h"
#include "language/WhiteSpace.h"
#include "storage/Messages.h"

namespace {
// Calls `onToken(begin, length)` for every token of `text`, in order.
template <typename OnToken>
void forEachToken(std::string_view text, OnToken onToken) {
  const char* position = text.data();
  const char* end = position + text.size();
  while (position != end) {
    while (position != end && isWhiteSpace(*position)) ++position;
    const char* start = position;
    while (position != end && !isWhiteSpace(*position)) ++position;
    if (position != start) onToken(start, static_cast<std::size_t>(position - start));
  }
}
}  // namespace

TokenList tokenize(const std::string& text) {
  std::size_t count = 0;
  forEachToken(text, [&count](const char*, std::size_t) { ++count; });
  std::vector<std::string> tokens;
  tokens.reserve(count);
  forEachToken(text, [&tokens](const char* start, std::size_t length) { tokens.emplace_back(start, length); });
  return TokenList(std::move(tokens));
}

void displayTokenList(const TokenList& tokens) {
  std::cout << msg::kTokenListHeader;
  for (const std::string& token : tokens) std::cout << token << '\n';
}
