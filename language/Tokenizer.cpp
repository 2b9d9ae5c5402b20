// The tokenizer: a statement's tokens are its runs of characters between
// white space; nothing else separates them. The line is scanned once into
// token spans kept on the stack and then copied with its bytes into the
// list's one block: tokenizing is the largest cost of replaying a file.
//
// The quoted form differs only for a token that begins with a double quote:
// it runs on to its closing quote, white space included, and then to the next
// white space. Its spans still point into the line, so a line costs the same
// as before; only a line with a "" inside a literal is rewritten first, each
// "" becoming one quote, so that every reader of a literal (the text between
// its first character and its last quote) sees the value, and every token
// keeps its column.
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>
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

// The end of the run of token characters that begins at `position`. Inside a
// token only the table is tested: the terminating NUL stops the scan, and a
// NUL byte that is not the end belongs to the token.
const char* plainTokenEnd(const char* position, const char* end) {
  for (;;) {
    while (!kTokenEnds[static_cast<unsigned char>(*position)]) ++position;
    if (*position != '\0' || position == end) return position;
    ++position;
  }
}

// Appends the span of every token of `text` to `spans`, in order.
template <typename Spans>
void findTokens(const std::string& text, Spans& spans) {
  const char* base = text.data();
  const char* end = base + text.size();
  const char* position = base;
  for (;;) {
    while (position != end && isWhiteSpace(*position)) ++position;
    if (position == end) return;
    const char* start = position;
    position = plainTokenEnd(position, end);
    spans.push_back({static_cast<std::size_t>(start - base), static_cast<std::size_t>(position - start)});
  }
}

// The closing quote of the literal whose opening quote is at `open`: the
// first quote not doubled. nullptr when the text ends first. `doubled` is set
// when a "" stands before the closing quote.
const char* closingQuote(const char* open, const char* end, bool& doubled) {
  const char* position = open + 1;
  for (;;) {
    const void* found = std::memchr(position, '"', static_cast<std::size_t>(end - position));
    if (found == nullptr) return nullptr;
    const char* quote = static_cast<const char*>(found);
    if (quote + 1 == end || quote[1] != '"') return quote;
    doubled = true;
    position = quote + 2;
  }
}

// As findTokens, with literals that run on to their closing quote. Returns
// whether some literal holds a "".
template <typename Spans>
bool findQuotedTokens(const std::string& text, Spans& spans) {
  const char* base = text.data();
  const char* end = base + text.size();
  const char* position = base;
  bool doubled = false;
  for (;;) {
    while (position != end && isWhiteSpace(*position)) ++position;
    if (position == end) return doubled;
    const char* start = position;
    if (*start == '"') {
      bool doubledHere = false;
      if (const char* closing = closingQuote(start, end, doubledHere)) {
        position = closing + 1;
        doubled = doubled || doubledHere;
      }
    }
    position = plainTokenEnd(position, end);
    spans.push_back({static_cast<std::size_t>(start - base), static_cast<std::size_t>(position - start)});
  }
}

// `text` with each "" inside a literal made one quote, in place: a literal
// keeps its first byte where it stood and its span is shortened, the bytes it
// freed become blanks, so that every token keeps its column in the line.
std::string collapseDoubledQuotes(const std::string& text, std::span<TokenSpan> spans) {
  std::string collapsed = text;
  for (TokenSpan& span : spans) {
    std::string_view token(text.data() + span.begin, span.length);
    bool doubled = false;
    const char* closing = token.front() == '"' ? closingQuote(token.data(), token.data() + token.size(), doubled) : nullptr;
    if (!doubled) continue;
    auto literalEnd = static_cast<std::size_t>(closing - token.data());
    std::size_t out = span.begin;
    for (std::size_t i = 0; i < token.size(); ++i) {
      collapsed[out++] = token[i];
      if (i > 0 && i < literalEnd && token[i] == '"') ++i;  // the second quote of a ""
    }
    std::fill(collapsed.begin() + static_cast<std::ptrdiff_t>(out),
              collapsed.begin() + static_cast<std::ptrdiff_t>(span.begin + span.length), ' ');
    span.length = out - span.begin;
  }
  return collapsed;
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

TokenList tokenizeQuoted(const std::string& text) {
  SpanBuffer spans;
  if (!findQuotedTokens(text, spans)) return TokenList::fromSpans(text, spans.all());
  std::span<const TokenSpan> found = spans.all();
  std::vector<TokenSpan> moved(found.begin(), found.end());
  std::string collapsed = collapseDoubledQuotes(text, moved);
  return TokenList::fromSpans(collapsed, moved);
}

void displayTokenList(const TokenList& tokens) {
  std::cout << msg::kTokenListHeader;
  for (std::string_view token : tokens) std::cout << token << '\n';
}
