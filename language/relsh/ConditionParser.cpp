// Conditions: && binds tighter than ||, parentheses group, and each
// comparison is two values around one of the six comparison operators.
#include <charconv>

#include "language/relsh/RelshMessages.h"
#include "language/relsh/Statement.h"

namespace {

bool isComparison(const LexToken& token) {
  if (token.kind != TokenKind::Symbol) return false;
  const std::string& t = token.text;
  return t == "==" || t == "!=" || t == "<" || t == "<=" || t == ">" || t == ">=";
}

// Both sides are moved into the new node, so its span is read from them first.
SyntaxCondition joined(SyntaxCondition::Kind kind, SyntaxCondition left, SyntaxCondition right) {
  SyntaxCondition node;
  node.kind = kind;
  node.span = {left.span.begin, right.span.end};
  node.children.push_back(std::move(left));
  node.children.push_back(std::move(right));
  return node;
}

// Declared ahead because a parenthesised primary holds a whole disjunction again.
std::unique_ptr<SyntaxCondition> parseDisjunction(TokenCursor& cursor);

bool isNumber(const LexToken& token) { return token.kind == TokenKind::Integer || token.kind == TokenKind::Decimal; }

SyntaxValue::Kind numberKind(const LexToken& token) {
  return token.kind == TokenKind::Integer ? SyntaxValue::Kind::Integer : SyntaxValue::Kind::Decimal;
}

// value IS [NOT] NULL, after the value.
std::unique_ptr<SyntaxCondition> parseNullTest(TokenCursor& cursor, SyntaxValue left, std::size_t begin) {
  cursor.take();  // IS
  auto node = std::make_unique<SyntaxCondition>();
  node->kind = SyntaxCondition::Kind::IsNull;
  node->negated = cursor.takeKeyword("NOT");
  if (!cursor.takeKeyword("NULL")) {
    // The message follows how far the test got: after "is not" only NULL can come, after "is"
    // either form.
    cursor.expected(node->negated ? "NULL after is not" : "NULL or NOT NULL after is");
    return nullptr;
  }
  node->left = std::move(left);
  node->span = cursor.since(begin);
  return node;
}

// Reads the left value first, then lets the next token decide: IS hands over to parseNullTest,
// anything else must be an operator with a value on its right. `begin` is kept from before the
// left value so that the node's span covers it.
std::unique_ptr<SyntaxCondition> parseComparison(TokenCursor& cursor) {
  std::size_t begin = cursor.peek().span.begin;
  std::optional<SyntaxValue> left = parseValue(cursor);
  if (!left) return nullptr;
  if (isKeyword(cursor.peek(), "IS")) return parseNullTest(cursor, std::move(*left), begin);
  auto node = std::make_unique<SyntaxCondition>();
  // "a<-1" lexes the arrow: here it can only be < and a negative number.
  if (cursor.atSymbol("<-")) {
    const LexToken& arrow = cursor.take();
    // The arrow's two bytes are shared out. In "a<-1" the arrow spans bytes 1 to 3: the operator
    // gets 1 to 2, and the value "-1" gets 2 to 4, its minus included.
    node->op = {"<", {arrow.span.begin, arrow.span.begin + 1}};
    const LexToken& digits = cursor.peek();
    if (!isNumber(digits)) {
      cursor.expected("a value after <");
      return nullptr;
    }
    cursor.take();
    node->right = {numberKind(digits), "-" + digits.text, {arrow.span.begin + 1, digits.span.end}};
  } else {
    if (!isComparison(cursor.peek())) {
      cursor.expected("a comparison operator (== != < <= > >=) or is null");
      return nullptr;
    }
    node->op = {cursor.peek().text, cursor.peek().span};
    cursor.take();
    std::optional<SyntaxValue> right = parseValue(cursor);
    if (!right) return nullptr;
    node->right = std::move(*right);
  }
  node->left = std::move(*left);
  node->span = cursor.since(begin);
  return node;
}

// primary := ( condition ) | comparison
std::unique_ptr<SyntaxCondition> parsePrimary(TokenCursor& cursor) {
  if (!cursor.atSymbol("(")) return parseComparison(cursor);
  if (!enterLevel(cursor)) return nullptr;
  std::size_t begin = cursor.take().span.begin;
  std::unique_ptr<SyntaxCondition> inner = parseDisjunction(cursor);
  // Pairs with enterLevel, and comes before the result is tested so that a failed inner condition
  // gives its level back too.
  --cursor.depth;
  if (!inner || !cursor.require(")", ") to close the parenthesis")) return nullptr;
  // Widens the span to take in both parentheses; the grouping itself needs no node, as the tree's
  // shape keeps it.
  inner->span = cursor.since(begin);
  return inner;
}

// Groups to the left: a == 1 && b == 2 && c == 3 becomes And(And(a, b), c). A missing right side
// fails the whole conjunction.
std::unique_ptr<SyntaxCondition> parseConjunction(TokenCursor& cursor) {
  std::unique_ptr<SyntaxCondition> left = parsePrimary(cursor);
  while (left && cursor.takeSymbol("&&")) {
    std::unique_ptr<SyntaxCondition> right = parsePrimary(cursor);
    if (!right) return nullptr;
    left = std::make_unique<SyntaxCondition>(joined(SyntaxCondition::Kind::And, std::move(*left), std::move(*right)));
  }
  return left;
}

// Each side is a complete conjunction, which is what makes && bind tighter: a == 1 || b == 2 && c
// == 3 becomes Or(a, And(b, c)).
std::unique_ptr<SyntaxCondition> parseDisjunction(TokenCursor& cursor) {
  std::unique_ptr<SyntaxCondition> left = parseConjunction(cursor);
  while (left && cursor.takeSymbol("||")) {
    std::unique_ptr<SyntaxCondition> right = parseConjunction(cursor);
    if (!right) return nullptr;
    left = std::make_unique<SyntaxCondition>(joined(SyntaxCondition::Kind::Or, std::move(*left), std::move(*right)));
  }
  return left;
}

bool fitsInteger(std::string_view digits) {
  // std::from_chars reads a leading minus but no plus.
  if (digits.starts_with('+')) digits.remove_prefix(1);
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A value out of range sets the error: -9223372036854775808 passes, 9223372036854775808 does
  // not.
  return error == std::errc() && end == digits.data() + digits.size();
}

}  // namespace

std::unique_ptr<SyntaxCondition> parseCondition(TokenCursor& cursor) { return parseDisjunction(cursor); }

std::optional<SyntaxValue> parseValue(TokenCursor& cursor) {
  const LexToken& token = cursor.peek();
  // A sign belongs to the number only if the two touch: "-5" is a value here, "- 5" is not.
  bool sign = (cursor.atSymbol("-") || cursor.atSymbol("+")) && isNumber(cursor.peek(1)) &&
              cursor.peek(1).span.begin == token.span.end;
  if (sign || isNumber(token)) {
    std::size_t begin = token.span.begin;
    std::string digits = sign ? token.text : "";
    if (sign) cursor.take();
    SyntaxValue::Kind kind = numberKind(cursor.peek());
    digits += cursor.peek().text;
    // The braces are evaluated left to right, and the take moves the cursor past the number, so
    // its text must be read before this.
    Span span{begin, cursor.take().span.end};
    if (kind == SyntaxValue::Kind::Integer && !fitsInteger(digits)) {
      cursor.fail(span, msg::integerTooLarge(digits));
      return std::nullopt;
    }
    return SyntaxValue{kind, digits, span};
  }
  if (token.kind == TokenKind::Quoted) {
    cursor.take();
    return SyntaxValue{SyntaxValue::Kind::Text, token.text, token.span};
  }
  // Tested before the general word below, which would make NULL a column name.
  if (isKeyword(token, "NULL")) {
    cursor.take();
    return SyntaxValue{SyntaxValue::Kind::Null, token.text, token.span};
  }
  if (token.kind == TokenKind::Word) {
    cursor.take();
    return SyntaxValue{SyntaxValue::Kind::Name, token.text, token.span};
  }
  cursor.expected("a column name, a quoted value, a number or NULL");
  return std::nullopt;
}

// Tries a condition on a second cursor, for places where "(" may also open something else. On
// failure it returns null and `cursor` stays at the "(", so the caller can read the same tokens
// another way; on success only the position is carried over. The caller must have checked that "("
// is next. The trial starts from the current depth, so nesting counts on from there.
std::unique_ptr<SyntaxCondition> tryParenthesisedCondition(TokenCursor& cursor) {
  TokenCursor trial{cursor.tokens, cursor.at, {}, cursor.depth};
  trial.take();  // "("
  std::unique_ptr<SyntaxCondition> condition = parseCondition(trial);
  if (!condition || !trial.takeSymbol(")")) return nullptr;
  cursor.at = trial.at;
  return condition;
}
