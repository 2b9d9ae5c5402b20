/*
 * Reads tokens into a tree, then evaluates it. A read that does not end Done returns before
 * evaluation, so no operator is applied.
 */
#include "language/Expression.h"

#include "language/ExpressionEval.h"
#include "language/ExpressionReader.h"
#include "language/Parser.h"

Evaluated evaluateExpression(TokenList tokens, DBEngine& engine) {
  ReadExpression read = readExpression(std::move(tokens), engine);
  if (read.outcome != Outcome::Done) return {read.outcome, std::move(read.rest)};
  NodeValue value = evaluateTree(read.tree, engine);
  // A borrowed value refers to the stored relation, not to the tree, so it outlives `read`.
  return {value.outcome, std::move(read.rest), std::move(value.value)};
}

std::pair<TokenList, Relation> expression(TokenList tokens, DBEngine& engine) {
  Evaluated result = evaluateExpression(std::move(tokens), engine);
  return {std::move(result.rest), std::move(result.value).release()};
}
