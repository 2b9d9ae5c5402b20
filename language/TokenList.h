#pragma once
// One statement as a sequence of tokens. A list keeps its tokens in one
// shared, immutable block (the token spans followed by the token bytes), and
// copies differ only in the window [first, last) they look at: copying,
// removing the first token and cutting out a run of tokens cost constant time
// however long the statement is, and tokenizing a line costs one allocation.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One token: a view of its bytes inside the list's block, valid while any list
// that shares the block lives. It reads as a string_view and converts to a
// std::string wherever one is wanted.
class Token : public std::string_view {
 public:
  constexpr Token() = default;
  constexpr Token(std::string_view text) : std::string_view(text) {}  // NOLINT: a view is a token
  operator std::string() const { return std::string(data(), size()); }  // NOLINT
};

class TokenList {
 public:
  // Where one token stands in a text: text[begin, begin + length).
  struct Span {
    std::size_t begin;
    std::size_t length;
  };

  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Token;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = Token;

    const_iterator() = default;
    const_iterator(const TokenList* list, std::size_t index) : list(list), index(index) {}
    Token operator*() const { return (*list)[index]; }
    Token operator[](difference_type n) const { return (*list)[index + static_cast<std::size_t>(n)]; }
    const_iterator& operator++() { ++index; return *this; }
    const_iterator operator++(int) { const_iterator old = *this; ++index; return old; }
    const_iterator& operator--() { --index; return *this; }
    const_iterator operator--(int) { const_iterator old = *this; --index; return old; }
    const_iterator& operator+=(difference_type n) { index += static_cast<std::size_t>(n); return *this; }
    const_iterator& operator-=(difference_type n) { index -= static_cast<std::size_t>(n); return *this; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const_iterator a, const_iterator b) {
      return static_cast<difference_type>(a.index) - static_cast<difference_type>(b.index);
    }
    friend bool operator==(const_iterator a, const_iterator b) { return a.index == b.index; }
    friend auto operator<=>(const_iterator a, const_iterator b) { return a.index <=> b.index; }

   private:
    const TokenList* list = nullptr;
    std::size_t index = 0;
  };

  TokenList() = default;
  TokenList(const TokenList& other);
  TokenList(TokenList&& other) noexcept;
  TokenList& operator=(TokenList other) noexcept;
  ~TokenList();
  TokenList(const std::vector<std::string>& tokens);  // NOLINT: a list of strings is a TokenList
  TokenList(std::initializer_list<std::string_view> tokens);
  // The tokens of `text` that `spans` mark, in order.
  static TokenList fromSpans(std::string_view text, std::span<const Span> spans);

  std::size_t size() const { return last - first; }
  bool empty() const { return first == last; }
  // Requires index < size(), or !empty() for front and back.
  Token operator[](std::size_t index) const {
    const Span& span = spans[first + index];
    return Token(std::string_view(bytes + span.begin, span.length));
  }
  Token front() const { return (*this)[0]; }
  Token back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, size()); }

  // Removes the first token; does nothing on an empty list.
  void pop_front() {
    if (first < last) ++first;
  }
  // Appends `token` after the last token this list sees. It copies the list's
  // tokens into a block of its own: build long lists with the constructors.
  void push_back(std::string_view token);
  // The tokens at positions [from, to) of this list, sharing its storage.
  TokenList slice(std::size_t from, std::size_t to) const;
  std::vector<std::string> toVector() const { return {begin(), end()}; }
  // The whole text whose bytes the tokens view (for a tokenized line, the
  // line), shared by every list that shares the block; "" for a list that
  // never held a token. A token's offset in it is its column in the line.
  std::string_view text() const;

  bool operator==(const TokenList& other) const;

 private:
  template <typename Tokens>
  static TokenList fromTokens(const Tokens& tokens);

  struct Block;
  void swap(TokenList& other) noexcept;

  Block* block = nullptr;  // null for a list that never held a token
  const Span* spans = nullptr;
  const char* bytes = nullptr;
  std::size_t first = 0;
  std::size_t last = 0;
};
