// Expressions: precedence climbing over the operator table's infix rows, and
// one function per prefix form. A prefix form applies to the term that
// follows it, so `distinct project ( a ) select ( b == 1 ) R` nests to the
// right and binds tighter than any infix operator.
#include "language/LanguageMessages.h"
#include "language/relsh/RelshMessages.h"
#include "language/statements/StatementName.h"
#include "storage/Printable.h"
#include "language/relsh/Statement.h"

namespace {

// Declared ahead because a prefix form's operand is a term, and a term may be another prefix form.
std::unique_ptr<SyntaxNode> parseTerm(TokenCursor& cursor);

// The operator at the cursor, if it is an infix one.
const OperatorInfo* infixAt(const TokenCursor& cursor) {
  const LexToken& token = cursor.peek();
  // A quoted value is no operator, even if its text is spelled like one.
  if (token.kind != TokenKind::Word && token.kind != TokenKind::Symbol) return nullptr;
  const OperatorInfo* info = findOperator(token.text);
  // A prefix word here yields null too, which ends the infix loop in parseBinary.
  return info != nullptr && info->shape == OperatorShape::Infix ? info : nullptr;
}

// The tokens from `begin` to the cursor, between single blanks: a form's
// label for EXPLAIN, a prefix form's word in the table's spelling, an infix
// operator's name ("union" for +).
std::string labelOf(const TokenCursor& cursor, std::size_t begin, const OperatorInfo& info) {
  std::string label(info.shape == OperatorShape::Infix ? info.name : info.word);
  // Starts one past `begin`, as the operator's own token is already there in the table's spelling.
  // The end is the cursor, so the label must be built before the next operand is read.
  for (std::size_t i = begin + 1; i < cursor.at; ++i) {
    const LexToken& token = cursor.tokens[i];
    label += ' ';
    label += token.kind == TokenKind::Quoted ? "\"" + token.text + "\"" : token.text;
  }
  return label;
}

// names := NAME { [ , ] NAME } inside ( )
bool parseNames(TokenCursor& cursor, std::vector<SyntaxWord>& names) {
  if (!cursor.require("(", "( and a list of column names")) return false;
  while (!cursor.atSymbol(")")) {
    // A comma may be left out but only stands between names: "(a b)" and "(a, b)" read alike, "(,
    // a)" and "(a,)" are refused. An empty list "()" is accepted.
    if (!names.empty()) cursor.takeSymbol(",");
    const LexToken& token = cursor.peek();
    if (token.kind != TokenKind::Word) return cursor.expected("a column name");
    names.push_back({token.text, token.span});
    cursor.take();
  }
  cursor.take();
  return true;
}

// The names a rename gives: each one that statements read back.
bool newNames(TokenCursor& cursor, const std::vector<SyntaxWord>& names) {
  for (const SyntaxWord& name : names) {
    // NULL is tested first to get its own message instead of the general one about names.
    if (isNullWord(name.text)) {
      cursor.fail(name.span, msg::nullIsNoName("column"));
      return false;
    }
    if (isStatementName(name.text)) continue;
    cursor.fail(name.span, msg::notAName("column", printableText(name.text)));
    return false;
  }
  return true;
}

// aggregate := FUNCTION ( * | COLUMN ) as NAME
bool parseAggregate(TokenCursor& cursor, SyntaxNode& node) {
  SyntaxAggregate aggregate;
  std::size_t begin = cursor.peek().span.begin;
  if (cursor.peek().kind != TokenKind::Word) return cursor.expected("an aggregate: count, sum, min, max or avg");
  // Any word is taken as the function; whether it is a known one is not decided here.
  aggregate.function = {cursor.peek().text, cursor.peek().span};
  cursor.take();
  if (cursor.atSymbol("*")) {
    // For "*" only the span is set, and the column is given no text.
    aggregate.column.span = cursor.take().span;
  } else if (cursor.peek().kind == TokenKind::Word && !cursor.atKeyword("AS")) {
    // AS was ruled out above, so "sum as total" is reported as lacking its column rather than read
    // as a column named "as".
    aggregate.column = {cursor.peek().text, cursor.peek().span};
    cursor.take();
  } else {
    return cursor.expected("* or a column name");
  }
  if (!cursor.takeKeyword("AS")) return cursor.expected("as and the result column's name");
  if (cursor.peek().kind != TokenKind::Word) return cursor.expected("the result column's name");
  aggregate.as = {cursor.peek().text, cursor.peek().span};
  cursor.take();
  if (isNullWord(aggregate.as.text)) {
    cursor.fail(aggregate.as.span, msg::nullIsNoName("column"));
    return false;
  }
  if (!isStatementName(aggregate.as.text)) {
    cursor.fail(aggregate.as.span, msg::notAName("column", printableText(aggregate.as.text)));
    return false;
  }
  // The span runs up to the cursor, so this has to follow the taking of the result name.
  aggregate.span = cursor.since(begin);
  node.aggregates.push_back(std::move(aggregate));
  return true;
}

bool parseAggregates(TokenCursor& cursor, SyntaxNode& node) {
  if (!cursor.require("(", "( and a list of aggregates")) return false;
  // Same list rules as parseNames: optional commas, and an empty list passes.
  while (!cursor.atSymbol(")")) {
    if (!node.aggregates.empty()) cursor.takeSymbol(",");
    if (!parseAggregate(cursor, node)) return false;
  }
  cursor.take();
  return true;
}

// keys := COLUMN [ desc | asc ] { [ , ] COLUMN [ desc | asc ] }
bool parseSortKeys(TokenCursor& cursor, SyntaxNode& node) {
  if (!cursor.require("(", "( and a list of sort keys")) return false;
  while (!cursor.atSymbol(")")) {
    if (!node.sortKeys.empty()) cursor.takeSymbol(",");
    if (cursor.peek().kind != TokenKind::Word) return cursor.expected("a column name");
    SyntaxSortKey key{{cursor.peek().text, cursor.peek().span}, false};
    cursor.take();
    // Ascending is the default, and writing ASC changes nothing. After a column, desc is its
    // direction; at the start of a key it is read as a column name.
    if (cursor.takeKeyword("DESC")) key.descending = true;
    else cursor.takeKeyword("ASC");
    node.sortKeys.push_back(std::move(key));
  }
  cursor.take();
  return true;
}

bool parseConditionList(TokenCursor& cursor, SyntaxNode& node) {
  if (!cursor.require("(", "( and a condition")) return false;
  node.condition = parseCondition(cursor);
  // parseCondition returns null when it fails, and then the closing parenthesis is not looked for.
  return node.condition != nullptr && cursor.require(")", ") to close the condition");
}

// The operator's table row says which lists follow its word, so a new form with one of these list
// kinds needs no parser code of its own.
bool parseLists(TokenCursor& cursor, SyntaxNode& node) {
  switch (node.op->lists) {
    case FormLists::Condition:
      return parseConditionList(cursor, node);
    case FormLists::Names:
      // Only a rename introduces names, so only its names go through newNames.
      return parseNames(cursor, node.names) && (node.op->op != PlanOp::Rename || newNames(cursor, node.names));
    case FormLists::NamesAndAggregates:
      return parseNames(cursor, node.names) && parseAggregates(cursor, node);
    case FormLists::SortKeys:
      return parseSortKeys(cursor, node);
    default:
      // A form without lists takes no tokens and succeeds.
      return true;
  }
}

std::unique_ptr<SyntaxNode> parsePrefixForm(TokenCursor& cursor, const OperatorInfo& info) {
  auto node = std::make_unique<SyntaxNode>();
  std::size_t first = cursor.at;
  node->op = &info;
  node->name = {cursor.peek().text, cursor.peek().span};
  node->span.begin = cursor.take().span.begin;
  if (!parseLists(cursor, *node)) return nullptr;
  // Built between the lists and the operand, so that the label holds the form's own tokens and
  // none of its input.
  node->label = labelOf(cursor, first, info);
  // The operand is a single term, not an expression: "distinct R union S" is the union of
  // (distinct R) and S.
  std::unique_ptr<SyntaxNode> operand = parseTerm(cursor);
  if (!operand) return nullptr;
  node->span.end = operand->span.end;
  node->children.push_back(std::move(*operand));
  return node;
}

// term := NAME | ( expression ) | prefix-form
std::unique_ptr<SyntaxNode> parseTerm(TokenCursor& cursor) {
  // Bounds the recursion. Every branch below sets `term` instead of returning, so that the one
  // decrement at the end always gives the level back; a null term means failure.
  if (!enterLevel(cursor)) return nullptr;
  std::unique_ptr<SyntaxNode> term;
  const LexToken& token = cursor.peek();
  const OperatorInfo* info = findOperator(token.text);
  bool operatorToken = info != nullptr && (token.kind == TokenKind::Word || token.kind == TokenKind::Symbol);
  if (operatorToken && info->shape == OperatorShape::Prefix) {
    term = parsePrefixForm(cursor, *info);
  } else if (cursor.atSymbol("(")) {
    std::size_t begin = cursor.take().span.begin;
    term = parseExpression(cursor);
    if (term && !cursor.require(")", ") to close the parenthesis")) term.reset();
    // The inner node is kept, its span widened to both parentheses.
    if (term) term->span = cursor.since(begin);
  } else if (token.kind == TokenKind::Word && !operatorToken) {
    term = std::make_unique<SyntaxNode>();
    term->name = {token.text, token.span};
    term->span = token.span;
    cursor.take();
  } else if (operatorToken && token.kind == TokenKind::Word) {
    // An infix operator's word stands where a relation should, so the message says the name is
    // reserved.
    cursor.fail(token.span, msg::reservedName(token.text));
  } else {
    cursor.expected("a relation name, ( or a form such as select");
  }
  --cursor.depth;
  return term;
}

// One infix step: the operator, its optional condition, the right term and
// every tighter operator after it.
std::unique_ptr<SyntaxNode> parseBinary(TokenCursor& cursor, int loosest);

// Takes over `left`, which the caller has already parsed, and needs the cursor at the infix
// operator `info`.
std::unique_ptr<SyntaxNode> parseInfixStep(TokenCursor& cursor, std::unique_ptr<SyntaxNode> left,
                                           const OperatorInfo& info) {
  auto node = std::make_unique<SyntaxNode>();
  std::size_t first = cursor.at;
  node->op = &info;
  node->name = {std::string(info.word), cursor.peek().span};
  cursor.take();
  if (info.lists == FormLists::OptionalCondition && cursor.atSymbol("(")) {
    // The "(" may open the condition or the right term. In "( S union T )" the trial finds no
    // comparison after S, returns null and leaves the parenthesis for parseBinary below.
    node->condition = tryParenthesisedCondition(cursor);
  }
  node->label = labelOf(cursor, first, info);
  // One above its own precedence, so an equal operator is left to the caller's loop: R union S
  // union T groups as (R union S) union T.
  std::unique_ptr<SyntaxNode> right = parseBinary(cursor, info.precedence + 1);
  if (!right) return nullptr;
  node->span = {left->span.begin, right->span.end};
  node->children.push_back(std::move(*left));
  node->children.push_back(std::move(*right));
  return node;
}

// Reads a term, then folds in each following infix operator of at least `loosest`. A looser one
// stays at the cursor for an outer call, or for whatever reads after the expression.
std::unique_ptr<SyntaxNode> parseBinary(TokenCursor& cursor, int loosest) {
  std::unique_ptr<SyntaxNode> left = parseTerm(cursor);
  while (left) {
    const OperatorInfo* info = infixAt(cursor);
    if (info == nullptr || info->precedence < loosest) break;
    left = parseInfixStep(cursor, std::move(left), *info);
  }
  return left;
}

}  // namespace

std::unique_ptr<SyntaxNode> parseExpression(TokenCursor& cursor) {
  return parseBinary(cursor, kLoosestPrecedence);
}
