// A list's block is one allocation: `count` spans, then the bytes that they
// index. Nothing writes to a block once it is built, so lists share it freely.
#include "language/TokenList.h"

#include <algorithm>
#include <cstring>

TokenList TokenList::fromSpans(std::string_view text, std::span<const Span> tokenSpans) {
  TokenList list;
  if (tokenSpans.empty()) return list;
  std::size_t spanWords = tokenSpans.size() * (sizeof(Span) / sizeof(std::uint64_t));
  std::size_t textWords = (text.size() + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t);
  auto block = std::make_shared_for_overwrite<std::uint64_t[]>(spanWords + textWords);
  auto* spans = reinterpret_cast<Span*>(block.get());
  std::copy(tokenSpans.begin(), tokenSpans.end(), spans);
  char* bytes = reinterpret_cast<char*>(block.get() + spanWords);
  if (!text.empty()) std::memcpy(bytes, text.data(), text.size());
  list.spans = spans;
  list.bytes = bytes;
  list.block = std::move(block);
  list.last = tokenSpans.size();
  return list;
}

template <typename Tokens>
TokenList TokenList::fromTokens(const Tokens& tokens) {
  std::string text;
  std::vector<Span> spans;
  spans.reserve(tokens.size());
  for (std::string_view token : tokens) {
    spans.push_back({text.size(), token.size()});
    text.append(token);
  }
  return fromSpans(text, spans);
}

TokenList::TokenList(const std::vector<std::string>& tokens) : TokenList(fromTokens(tokens)) {}

TokenList::TokenList(std::initializer_list<std::string_view> tokens) : TokenList(fromTokens(tokens)) {}

void TokenList::push_back(std::string_view token) {
  std::vector<std::string_view> tokens(begin(), end());
  tokens.push_back(token);
  *this = fromTokens(tokens);
}

TokenList TokenList::slice(std::size_t from, std::size_t to) const {
  TokenList part = *this;
  to = std::min(to, size());
  from = std::min(from, to);
  part.first = first + from;
  part.last = first + to;
  return part;
}

bool TokenList::operator==(const TokenList& other) const {
  return std::equal(begin(), end(), other.begin(), other.end());
}
