// The tokenizer: a statement's tokens are its runs of characters between
// white space; nothing else separates them. The line is scanned once into
// token spans kept on the stack, so the token array is allocated once per
// line: tokenizing is the largest cost of replaying a file.
#include <array>
#include <iostream>
#include <string_view>

#include "language/Parser.h"
#include "language/WhiteSpace.h"
#include "storage/Messages.h"

namespace {
struct TokenSpan {
  std::size_t begin;
  std::size_t length;
};

// Appends the span of every token of `text` to `spans`, in order.
template <typename Spans>
void findTokens(std::string_view text, Spans& spans) {
  std::size_t position = 0;
  const std::size_t end = text.size();
  while (position != end) {
    while (position != end && isWhiteSpace(text[position])) ++position;
    std::size_t start = position;
    while (position != end && !isWhiteSpace(text[position])) ++position;
    if (position != start) spans.push_back({start, position - start});
  }
}

// Up to kInline spans live on the stack; a longer line spills to the heap.
class SpanBuffer {
 public:
  static constexpr std::size_t kInline = 64;
  void push_back(TokenSpan span) {
    if (count < kInline) inlineSpans[count] = span;
    else overflow.push_back(span);
    ++count;
  }
  std::size_t size() const { return count; }
  TokenSpan operator[](std::size_t i) const { return i < kInline ? inlineSpans[i] : overflow[i - kInline]; }

 private:
  std::array<TokenSpan, kInline> inlineSpans;
  std::vector<TokenSpan> overflow;
  std::size_t count = 0;
};
}  // namespace

TokenList tokenize(const std::string& text) {
  SpanBuffer spans;
  findTokens(text, spans);
  std::vector<std::string> tokens;
  tokens.reserve(spans.size());
  for (std::size_t i = 0; i < spans.size(); ++i) tokens.emplace_back(text, spans[i].begin, spans[i].length);
  return TokenList(std::move(tokens));
}

void displayTokenList(const TokenList& tokens) {
  std::cout << msg::kTokenListHeader;
  for (const std::string& token : tokens) std::cout << token << '\n';
}
