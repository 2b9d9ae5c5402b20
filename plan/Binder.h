#pragma once
// The binder: a syntax tree in, a logical plan out. It looks every name up in
// the catalogue, gives every node its columns and types, and reads every
// condition into comparisons over column positions, touching no row. It
// reports every error of the tree, not only the first; a tree with any error
// has no plan.

#include <optional>
#include <string>
#include <vector>

#include "engine/DBEngine.h"
#include "plan/LogicalPlan.h"
#include "plan/SyntaxTree.h"

struct BindError {
  Span span;
  std::string text;
};

struct BoundPlan {
  std::optional<PlanNode> plan;  // absent when `errors` holds any
  std::vector<BindError> errors;
};

// Binds `tree` against `engine`'s catalogue. The engine is only read (its
// operators compute the columns of empty operands).
BoundPlan bindExpression(const SyntaxNode& tree, DBEngine& engine);

// Binds a condition over rows with `columns` (UPDATE, DELETE, select),
// appending its errors to `errors`; nullopt when it has any.
std::optional<BoundCondition> bindCondition(const SyntaxCondition& condition,
                                            const std::vector<Attribute>& columns,
                                            std::vector<BindError>& errors);

// The error for a name that no stored relation bears: the relation it
// likely meant, or the relations there are.
std::string noRelationText(std::string_view name, const DBEngine& engine);

// The columns' names, separated by ", ".
std::string columnList(const std::vector<Attribute>& columns);
