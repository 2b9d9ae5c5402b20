#pragma once
// The plain language's table of infix operators (L token R), shared by its
// expression reader, its evaluator, SHOW's test for an expression and the
// plain SQL translation. The relsh language's operators are the operator
// table's (plan/OperatorTable.h).

#include <string_view>

#include "engine/DBEngine.h"
#include "language/ExpressionTree.h"
#include "plan/Operand.h"
#include "language/Outcome.h"
#include "language/TokenList.h"

// The value of one node: Done with the value, or the halt that stopped it
// (the value is then the empty relation).
struct NodeValue {
  Outcome outcome = Outcome::Done;
  Operand value = Operand::empty();
};

struct InfixOperator {
  std::string_view token;
  std::string_view name;  // what the operation is called ("union"), for EXPLAIN
  // The value of `left` token `right`; `node` is the operator's node, for
  // its arguments.
  NodeValue (*evaluate)(const ExpressionNode& node, const Relation& left, const Relation& right,
                        DBEngine& engine) = nullptr;
};

// The row of `token`, or null when it is no infix operator of the plain
// language (the settings choose no other operators).
const InfixOperator* findInfixOperator(std::string_view token, const EngineSettings& settings);
