/*
 * Builds the error messages, spans and nesting count that the parsing functions share. The boolean
 * helpers record an error before they return false, so a caller can simply return that false.
 */
#include "language/relsh/TokenCursor.h"

#include "language/relsh/RelshMessages.h"

bool TokenCursor::expected(std::string_view what) {
  fail(peek().span, msg::expectedFound(what, describe(peek())));
  return false;
}

bool TokenCursor::require(std::string_view symbol, std::string_view what) {
  return takeSymbol(symbol) || expected(what);
}

bool TokenCursor::requireKeyword(std::string_view keyword) { return takeKeyword(keyword) || expected(keyword); }

Span TokenCursor::since(std::size_t beginOffset) const {
  // If the last token taken ends at 5 and beginOffset is 7, the result is the empty span 7 to 7,
  // never a reversed one.
  std::size_t end = at > 0 ? tokens[at - 1].span.end : beginOffset;
  return {beginOffset, std::max(end, beginOffset)};
}

std::string describe(const LexToken& token) {
  if (token.kind == TokenKind::End) return std::string(msg::kTheEnd);
  if (token.kind == TokenKind::Quoted) return "the value \"" + token.text + "\"";
  return "`" + token.text + "`";
}

bool enterLevel(TokenCursor& cursor) {
  constexpr std::size_t kMostNesting = 1000;
  if (++cursor.depth <= kMostNesting) return true;
  // A refused level is uncounted here, so the caller must leave only levels it entered.
  --cursor.depth;
  cursor.fail(cursor.peek().span, std::string(msg::kNestsTooDeep));
  return false;
}
