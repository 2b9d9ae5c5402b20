#pragma once
// The expression evaluator: applies the operators of a tree that
// readExpression made, children first, and writes their messages (union
// compatibility, conditions, rename counts). A rename node in place renames
// the catalogue's relation and journals its old names (RenameJournal.h).

#include <chrono>
#include <vector>

#include "engine/DBEngine.h"
#include "language/ExpressionOperators.h"
#include "language/ExpressionTree.h"

// What EXPLAIN shows of one evaluated node.
struct NodeReport {
  const ExpressionNode* node = nullptr;
  int depth = 0;
  std::vector<std::string> columns;
  int rows = 0;
  std::chrono::nanoseconds time{0};  // this node and its children
};

// The value of `tree`. With `reports`, one report per node is appended, in
// the order the nodes were evaluated (children before their parent).
NodeValue evaluateTree(const ExpressionNode& tree, DBEngine& engine,
                       std::vector<NodeReport>* reports = nullptr);
