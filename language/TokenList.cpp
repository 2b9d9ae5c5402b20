// Copies of a TokenList share one token array; only push_back ever writes to
// it, and it first takes a private copy when another list still looks at it.
#include "language/TokenList.h"

#include <algorithm>

TokenList::TokenList() : tokens(std::make_shared<std::vector<std::string>>()) {}

TokenList::TokenList(std::vector<std::string> tokens)
    : tokens(std::make_shared<std::vector<std::string>>(std::move(tokens))),
      last(this->tokens->size()) {}

TokenList::TokenList(std::initializer_list<std::string> tokens)
    : TokenList(std::vector<std::string>(tokens)) {}

void TokenList::push_back(std::string token) {
  if (tokens.use_count() > 1) {
    tokens = std::make_shared<std::vector<std::string>>(begin(), end());
    last -= first;
    first = 0;
  }
  // Unshared now: tokens behind the window belong to no list and may go.
  tokens->resize(last);
  tokens->push_back(std::move(token));
  ++last;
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
