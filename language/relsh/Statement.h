#pragma once
// A relsh statement as the parser reads it, before anything is looked up.

#include <memory>
#include <optional>
#include <vector>

#include "language/relsh/TokenCursor.h"
#include "plan/SyntaxTree.h"

enum class StatementKind { Create, InsertValues, InsertRelation, Update, Delete, Show, Open, Save, Close, Exit, Query };

struct ColumnDefinition {
  SyntaxWord name;
  std::string type;  // INTEGER, DECIMAL(P,S), VARCHAR, CHAR: as the engine names it
  int size = 0;      // a text type's size
  Span typeSpan;
};

struct Assignment {
  SyntaxWord column;
  SyntaxValue value;
};

struct Statement {
  StatementKind kind = StatementKind::Exit;
  Span span;                            // from the first token to the ;
  SyntaxWord name;                      // the relation named (target, file, result)
  std::vector<ColumnDefinition> columns;  // Create
  std::vector<SyntaxWord> keys;           // Create
  std::vector<SyntaxValue> values;        // InsertValues
  std::vector<Assignment> assignments;    // Update
  std::unique_ptr<SyntaxCondition> where; // Update, Delete: absent for every row
  std::unique_ptr<SyntaxNode> expression; // InsertRelation, Show, Query
};

// The statement that `cursor`'s tokens hold (up to and with its ";"), or
// nullopt with the cursor's errors.
std::optional<Statement> parseStatement(TokenCursor& cursor);

// expression := term { infix [ ( condition ) ] term }, by precedence.
std::unique_ptr<SyntaxNode> parseExpression(TokenCursor& cursor);
// condition := conjunction { || conjunction }; conjunction := primary { && primary };
// primary := ( condition ) | value op value
std::unique_ptr<SyntaxCondition> parseCondition(TokenCursor& cursor);
// value := NAME | "quoted" | [ + | - ] INTEGER | NULL
std::optional<SyntaxValue> parseValue(TokenCursor& cursor);
// A condition in parentheses, if the tokens at the cursor are one; the
// cursor is left where it was when they are not (the "(" then opens an
// operand). For join's optional condition.
std::unique_ptr<SyntaxCondition> tryParenthesisedCondition(TokenCursor& cursor);
