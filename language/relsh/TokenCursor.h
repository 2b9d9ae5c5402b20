#pragma once
// The parser's position in a statement's tokens, and the errors it found.
// Every parsing function reads from the cursor; a failed one records an
// error at the token where the statement stops making sense and returns
// nothing, and the statement's parse gives up (one syntax error a statement:
// what follows it cannot be read with confidence).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "language/relsh/Lexer.h"

struct TokenCursor {
  std::span<const LexToken> tokens;  // the statement's, its ";" or End last
  std::size_t at = 0;
  std::vector<LexError> errors;
  std::size_t depth = 0;  // forms open around the cursor, against the nesting bound

  const LexToken& peek(std::size_t ahead = 0) const {
    std::size_t index = at + ahead;
    return index < tokens.size() ? tokens[index] : tokens.back();
  }
  const LexToken& take() {
    const LexToken& token = peek();
    if (at < tokens.size()) ++at;
    return token;
  }
  bool atSymbol(std::string_view symbol, std::size_t ahead = 0) const {
    return peek(ahead).kind == TokenKind::Symbol && peek(ahead).text == symbol;
  }
  bool atKeyword(std::string_view keyword) const { return isKeyword(peek(), keyword); }
  bool takeSymbol(std::string_view symbol) {
    if (!atSymbol(symbol)) return false;
    take();
    return true;
  }
  bool takeKeyword(std::string_view keyword) {
    if (!atKeyword(keyword)) return false;
    take();
    return true;
  }
  // Records "expected WHAT" at the current token; false.
  bool expected(std::string_view what);
  // Takes `symbol`, or records that it was expected.
  bool require(std::string_view symbol, std::string_view what);
  bool requireKeyword(std::string_view keyword);
  void fail(Span span, std::string text) { errors.push_back({span, std::move(text)}); }
  bool failed() const { return !errors.empty(); }
  // The span from `begin` up to the last token taken.
  Span since(std::size_t beginOffset) const;
};

// Counts one more level of nesting at the cursor; false, with the error
// recorded, past the bound that keeps every walk of the tree off the end of
// the stack. The caller leaves the level with --cursor.depth.
bool enterLevel(TokenCursor& cursor);

// How a token reads in a message: its text in backquotes, or "the end".
std::string describe(const LexToken& token);
