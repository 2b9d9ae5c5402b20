// A list's block is one allocation: `count` spans, then the bytes that they
// index. Nothing writes to a block once it is built, so lists share it freely.
#include "language/TokenList.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

// Builds the shared blocks behind token lists and counts their users. Copies and slices raise the
// count, the destructor lowers it and frees the block at zero, and moves and assignments exchange
// members through swap. Lists made from separate tokens join their text in fromTokens, then pass
// through fromSpans, which allocates. The count is a plain integer, so lists sharing a block need
// outside synchronisation across threads.
struct TokenList::Block {
  std::size_t lists;      // how many lists share this block
  std::size_t textSize;   // the bytes after the spans
};

TokenList::TokenList(const TokenList& other)
    : block(other.block), spans(other.spans), bytes(other.bytes), first(other.first), last(other.last) {
  if (block != nullptr) ++block->lists;
}

TokenList::TokenList(TokenList&& other) noexcept { swap(other); }

// The parameter is already a copy or a moved list; after the swap it holds the old block and
// releases it on return, which also covers self-assignment.
TokenList& TokenList::operator=(TokenList other) noexcept {
  swap(other);
  return *this;
}

TokenList::~TokenList() {
  if (block != nullptr && --block->lists == 0) ::operator delete(block);
}

void TokenList::swap(TokenList& other) noexcept {
  std::swap(block, other.block);
  std::swap(spans, other.spans);
  std::swap(bytes, other.bytes);
  std::swap(first, other.first);
  std::swap(last, other.last);
}

TokenList TokenList::fromSpans(std::string_view text, std::span<const Span> tokenSpans) {
  TokenList list;
  // Without tokens no block is made, so text() gives "" even if `text` was not empty.
  if (tokenSpans.empty()) return list;
  // The spans start directly behind the Block, so its size must keep them aligned.
  static_assert(sizeof(Block) % alignof(Span) == 0);
  std::size_t spanBytes = tokenSpans.size() * sizeof(Span);
  void* memory = ::operator new(sizeof(Block) + spanBytes + text.size());
  list.block = new (memory) Block{1, text.size()};
  auto* spans = reinterpret_cast<Span*>(static_cast<char*>(memory) + sizeof(Block));
  std::uninitialized_copy(tokenSpans.begin(), tokenSpans.end(), spans);
  char* bytes = reinterpret_cast<char*>(spans) + spanBytes;
  if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
  list.spans = spans;
  list.bytes = bytes;
  list.last = tokenSpans.size();
  return list;
}

template <typename Tokens>
TokenList TokenList::fromTokens(const Tokens& tokens) {
  std::string text;
  std::vector<Span> spans;
  spans.reserve(tokens.size());
  for (std::string_view token : tokens) {
    // The offset is taken before the append: "ab" and "c" give {0, 2} and {2, 1} over "abc".
    spans.push_back({text.size(), token.size()});
    text.append(token);
  }
  return fromSpans(text, spans);
}

TokenList::TokenList(const std::vector<std::string>& tokens) : TokenList(fromTokens(tokens)) {}

TokenList::TokenList(std::initializer_list<std::string_view> tokens) : TokenList(fromTokens(tokens)) {}

void TokenList::push_back(std::string_view token) {
  // These views point into the current block, which stays alive until fromTokens has copied them.
  std::vector<std::string_view> tokens(begin(), end());
  tokens.push_back(token);
  *this = fromTokens(tokens);
}

TokenList TokenList::slice(std::size_t from, std::size_t to) const {
  TokenList part = *this;
  // Clamping `to` before `from` keeps from <= to: slice(5, 9) of three tokens becomes the empty
  // [3, 3).
  to = std::min(to, size());
  from = std::min(from, to);
  part.first = first + from;
  part.last = first + to;
  return part;
}

std::string_view TokenList::text() const {
  if (block == nullptr) return {};
  return std::string_view(bytes, block->textSize);
}

bool TokenList::operator==(const TokenList& other) const {
  return std::equal(begin(), end(), other.begin(), other.end());
}
