// The tokenizer: a statement's tokens are its runs of characters between
// white space; nothing else separates them.
#include <iostream>
#include <string_view>

#include "language/Parser.h"
#include "language/WhiteSpace.h"
#include "storage/Messages.h"

TokenList tokenize(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t position = 0;
  while (position < text.size()) {
    while (position < text.size() && isWhiteSpace(text[position])) ++position;
    std::size_t start = position;
    while (position < text.size() && !isWhiteSpace(text[position])) ++position;
    if (position > start) tokens.emplace_back(text, start, position - start);
  }
  return TokenList(std::move(tokens));
}

void displayTokenList(const TokenList& tokens) {
  std::cout << msg::kTokenListHeader;
  for (const std::string& token : tokens) std::cout << token << '\n';
}
