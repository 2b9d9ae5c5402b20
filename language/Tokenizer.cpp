// The tokenizer: a statement's tokens are its runs of characters between
// white space; nothing else separates them. The line is scanned once into
// token spans kept on the stack and then copied with its bytes into the
// list's one block: tokenizing is the largest cost of replaying a file.
#include <array>
#include <iostream>
#include <span>
#include <string_view>

#include "language/Parser.h"
#include "language/WhiteSpace.h"
#include "storage/Messages.h"

namespace {
using TokenSpan = TokenList::Span;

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
  // All spans in order, gathered into one array when the line spilled.
  std::span<const TokenSpan> all() {
    if (count <= kInline) return std::span<const TokenSpan>(inlineSpans.data(), count);
    overflow.insert(overflow.begin(), inlineSpans.begin(), inlineSpans.end());
    return overflow;
  }

 private:
  std::array<TokenSpan, kInline> inlineSpans;
  std::vector<TokenSpan> overflow;
  std::size_t count = 0;
};
}  // namespace

TokenList tokenize(const std::string& text) {
  SpanBuffer spans;
  findTokens(text, spans);
  return TokenList::fromSpans(text, spans.all());
}

void displayTokenList(const TokenList& tokens) {
  std::cout << msg::kTokenListHeader;
  for (std::string_view token : tokens) std::cout << token << '\n';
}
