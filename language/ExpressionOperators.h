#pragma once
// The table of infix operators (L token R), shared by the expression reader,
// the evaluator, SHOW's test for an expression, EXPLAIN and translators. An
// operator is one row here plus its evaluation function.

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
  // Read only when the engine's `extensions` setting is on.
  bool extended = false;
  // Reads what stands between the token and the right operand into `node`
  // (such as "( condition )"), removing it from `tokens`; null for operators
  // that take nothing there. Returns Done, or the halt it met.
  Outcome (*readArguments)(TokenList& tokens, ExpressionNode& node, DBEngine& engine) = nullptr;
  // The value of `left` token `right`; `node` is the operator's node, for
  // its arguments.
  NodeValue (*evaluate)(const ExpressionNode& node, const Relation& left, const Relation& right,
                        DBEngine& engine) = nullptr;
};

// The row of `token`, or null when it is no infix operator under `settings`.
const InfixOperator* findInfixOperator(std::string_view token, const EngineSettings& settings);
