#pragma once
// Helpers that every reader of a TokenList uses, so that no reader can look
// past the end of its list.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "language/TokenList.h"

// True when the list has a first token and it is exactly `word`.
inline bool nextIs(const TokenList& tokens, std::string_view word) {
  return !tokens.empty() && tokens.front() == word;
}

// Removes and returns the first token; "" (which no token is) on an empty list.
inline std::string take(TokenList& tokens) {
  if (tokens.empty()) return {};
  std::string token = tokens.front();
  tokens.pop_front();
  return token;
}

// The position of the first ")" in `tokens`, or nullopt when none closes them.
inline std::optional<std::size_t> findClosingParenthesis(const TokenList& tokens) {
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (tokens[i] == ")") return i;
  }
  return std::nullopt;
}

// True when `token` is a string literal: its first character is a double quote.
inline bool isQuoted(std::string_view token) { return !token.empty() && token.front() == '"'; }

// The value of a string literal: the text between its first character and its
// last double quote; all of the rest when the first character is its only one.
inline std::string_view literalValue(std::string_view token) {
  std::string_view rest = token.substr(1);
  std::size_t closing = rest.rfind('"');
  return closing == std::string_view::npos ? rest : rest.substr(0, closing);
}
