// The infix operators of the statement language and their evaluation.
#include "language/ExpressionOperators.h"

#include "language/AlgebraForms.h"

namespace {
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
    {"+", "union", false, nullptr, unionOf},
    {"-", "difference", false, nullptr, differenceOf},
    {"*", "product", false, nullptr, productOf},
    {"intersect", "intersect", true, nullptr, intersectOf},
    {"join", "join", true, readJoinCondition, joinOf},
    {"semijoin", "semijoin", true, nullptr, semijoinOf},
    {"antijoin", "antijoin", true, nullptr, antijoinOf},
    {"divide", "divide", true, nullptr, divideOf},
};
}  // namespace

const InfixOperator* findInfixOperator(std::string_view token, const EngineSettings& settings) {
  for (const InfixOperator& row : kInfixOperators) {
    if (row.token == token && (!row.extended || settings.extensions)) return &row;
  }
  return nullptr;
}
