#pragma once
// One statement as a sequence of tokens. Copies share one immutable token
// array and differ only in the window [first, last) they look at, so copying,
// removing the first token and cutting out a run of tokens cost constant time
// however long the statement is. Building (push_back) copies the array only
// when another list still shares it.

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class TokenList {
 public:
  using const_iterator = std::vector<std::string>::const_iterator;

  TokenList();
  TokenList(std::vector<std::string> tokens);  // NOLINT: a list of strings is a TokenList
  TokenList(std::initializer_list<std::string> tokens);

  std::size_t size() const { return last - first; }
  bool empty() const { return first == last; }
  // Requires index < size(), or !empty() for front and back.
  const std::string& operator[](std::size_t index) const { return (*tokens)[first + index]; }
  const std::string& front() const { return (*tokens)[first]; }
  const std::string& back() const { return (*tokens)[last - 1]; }
  const_iterator begin() const { return tokens->begin() + static_cast<std::ptrdiff_t>(first); }
  const_iterator end() const { return tokens->begin() + static_cast<std::ptrdiff_t>(last); }

  // Removes the first token; does nothing on an empty list.
  void pop_front() {
    if (first < last) ++first;
  }
  void push_back(std::string token);
  // The tokens at positions [from, to) of this list, sharing its storage.
  TokenList slice(std::size_t from, std::size_t to) const;
  std::vector<std::string> toVector() const { return {begin(), end()}; }

  bool operator==(const TokenList& other) const;

 private:
  std::shared_ptr<std::vector<std::string>> tokens;
  std::size_t first = 0;
  std::size_t last = 0;
};
