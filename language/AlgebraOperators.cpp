// The infix operators of the extended language: their evaluations, and the
// condition that join may take before its right operand.
#include "engine/Division.h"
#include "engine/Intersect.h"
#include "engine/Join.h"
#include "language/Abandon.h"
#include "language/AlgebraForms.h"
#include "language/ConditionEval.h"
#include "language/Tokens.h"

namespace {
// Moves the result into an operand that owns it. The outcome is Done whatever the operation did; a
// halt it raised shows only on the engine.
NodeValue owned(Relation value) { return {Outcome::Done, Operand::own(std::move(value))}; }

bool isComparisonOperator(std::string_view token) {
  return token == "==" || token == "!=" || token == "<" || token == ">" || token == "<=" || token == ">=";
}

// select ( condition ) ( L * R ), without the copy of the product.
NodeValue thetaJoin(const TokenList& condition, const Relation& left, const Relation& right, DBEngine& engine) {
  Relation product = engine.crossProduct(left, right);
  // A halted product must not reach the condition, so this is checked before a row is tested.
  if (engine.halted()) return {haltOutcome(engine), Operand::empty()};
  // Filters the product itself, so the condition can compare a column of left with one of right.
  std::optional<KeptRows> kept = keptRows(condition, product, engine);
  if (!kept) return {haltOutcome(engine), Operand::empty()};
  return owned(selectedRows(product, *kept, engine.workers()));
}
}  // namespace

Outcome readJoinCondition(TokenList& tokens, ExpressionNode& node, DBEngine& engine) {
  // The third token decides, once the size is known to reach it: in ( a == b ) R it is ==, so a
  // condition is read; in ( R * S ) it is *, so the tokens stay untouched for the right operand.
  if (!nextIs(tokens, "(") || tokens.size() < 3 || !isComparisonOperator(tokens[2])) return Outcome::Done;
  std::optional<TokenList> condition = readFormList(tokens, engine);
  if (!condition) return Outcome::Abandoned;
  node.condition = std::move(*condition);
  return Outcome::Done;
}

// The node goes unused: the two operands are all that intersect needs, as with semijoin, antijoin
// and divide below.
NodeValue intersectOf(const ExpressionNode&, const Relation& left, const Relation& right, DBEngine& engine) {
  return owned(intersectRows(left, right, engine));
}

NodeValue joinOf(const ExpressionNode& node, const Relation& left, const Relation& right, DBEngine& engine) {
  if (!node.condition.empty()) return thetaJoin(node.condition, left, right, engine);
  return owned(naturalJoin(left, right, engine));
}

NodeValue semijoinOf(const ExpressionNode&, const Relation& left, const Relation& right, DBEngine& engine) {
  return owned(semiJoin(left, right, engine));
}

NodeValue antijoinOf(const ExpressionNode&, const Relation& left, const Relation& right, DBEngine& engine) {
  return owned(antiJoin(left, right, engine));
}

NodeValue divideOf(const ExpressionNode&, const Relation& left, const Relation& right, DBEngine& engine) {
  return owned(divideRows(left, right, engine));
}
