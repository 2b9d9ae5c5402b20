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
#include "language/LanguageMessages.h"

namespace {
using TokenSpan = TokenList::Span;

// White space, and the NUL byte that std::string keeps behind its last byte.
constexpr std::array<bool, 256> kTokenEnds = [] {
  std::array<bool, 256> table = kWhiteSpaceBytes;
  table[0] = true;
  return table;
}();

// Appends the span of every token of `text` to `spans`, in order. Inside a
// token only the table is tested: the terminating NUL stops the scan, and a
// NUL byte that is not the end belongs to the token.
template <typename Spans>
void findTokens(const std::string& text, Spans& spans) {
  const char* base = text.data();
  const char* end = base + text.size();
  const char* position = base;
  for (;;) {
    while (position != end && isWhiteSpace(*position)) ++position;
    if (position == end) return;
    const char* start = position;
    for (;;) {
      while (!kTokenEnds[static_cast<unsigned char>(*position)]) ++position;
      if (*position != '\0' || position == end) break;
      ++position;
    }
    spans.push_back({static_cast<std::size_t>(start - base), static_cast<std::size_t>(position - start)});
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
