// The infix operators of the statement language and their evaluation.
#include "language/ExpressionOperators.h"


namespace {
// The node is unnamed here because these operators take no arguments. The engine returns a new
// relation, so the operand owns it; infixValue checks for a halt afterwards.
NodeValue unionOf(const ExpressionNode&, const Relation& left, const Relation& right,
                  DBEngine& engine) {
  return {Outcome::Done, Operand::own(engine.setUnion(left, right))};
}

NodeValue differenceOf(const ExpressionNode&, const Relation& left, const Relation& right,
                       DBEngine& engine) {
  return {Outcome::Done, Operand::own(engine.setDiff(left, right))};
}

NodeValue productOf(const ExpressionNode&, const Relation& left, const Relation& right,
                    DBEngine& engine) {
  return {Outcome::Done, Operand::own(engine.crossProduct(left, right))};
}

// Tested in this order; the first match wins.
constexpr InfixOperator kInfixOperators[] = {
    {"+", "union", unionOf},
    {"-", "difference", differenceOf},
    {"*", "product", productOf},
};
}  // namespace

// The pointer leads into a table that lives as long as the program, so a tree node may keep it.
// Null tells the reader that no operator follows.
const InfixOperator* findInfixOperator(std::string_view token, const EngineSettings&) {
  for (const InfixOperator& row : kInfixOperators) {
    if (row.token == token) return &row;
  }
  return nullptr;
}
