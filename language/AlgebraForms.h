#pragma once
// The forms of the extended language, read only when the engine's
// `extensions` setting is on: the prefix forms group, sort and distinct
// (rows of the reader's table of prefix forms) and the infix operators
// intersect, join, join ( condition ), semijoin, antijoin and divide (rows of
// the operator table, ExpressionOperators.cpp). The operations themselves are
// the engine's (engine/Join.h, Division.h, Grouping.h, Sort.h, Distinct.h,
// Intersect.h); these functions read the forms into tree nodes and apply
// the operations to evaluated operands.
//
// Operands are as for the plain forms: a stored relation's name, or "(" and
// a parenthesised form. A list that is not written as its form asks writes
// its message and abandons the statement while it is read, before anything
// is evaluated.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DBEngine.h"
#include "language/ExpressionOperators.h"
#include "language/ExpressionReader.h"
#include "language/ExpressionTree.h"
#include "language/TokenList.h"

// group-form -> "group" "(" names ")" "(" aggregates ")" O
ReadExpression groupForm(TokenList tokens, DBEngine& engine);
// sort-form -> "sort" "(" keys ")" O
ReadExpression sortForm(TokenList tokens, DBEngine& engine);
// distinct-form -> "distinct" O
ReadExpression distinctForm(TokenList tokens, DBEngine& engine);

// The value of a Group, Sort or Distinct node, given its operand's value.
NodeValue prefixFormValue(const ExpressionNode& node, NodeValue operand, DBEngine& engine);
// What EXPLAIN shows for such a node: the form with its lists.
std::string prefixFormLabel(const ExpressionNode& node);

// The operand of a prefix form, at the front of `tokens`, as `node`'s child:
// a stored relation's name, or "(" and a parenthesised form. Anything else
// gives the empty relation.
ReadExpression readFormOperand(TokenList tokens, ExpressionNode node, DBEngine& engine);

// The list inside "(" ... ")" at the front of `tokens`, which is left behind
// the ")"; nullopt, with "Syntax error!" written and the statement abandoned,
// when `tokens` does not begin with "(" or no ")" closes the list.
std::optional<TokenList> readFormList(TokenList& tokens, DBEngine& engine);

// Refuses the form being read: writes `message`, reports it as an error at
// the token `at` (or the line as a whole), and abandons the statement.
void refuseForm(std::string_view message, std::string_view at, DBEngine& engine);

// The items of a list, split at its "," tokens; an empty list has none.
std::vector<std::vector<std::string>> listItems(const TokenList& list);

// The tokens of a list item, as written: separated by single blanks.
std::string itemText(const std::vector<std::string>& item);

// join's optional argument: "(" condition ")" when the token after the "(" is
// followed by a comparison operator; otherwise the "(" opens the right operand.
Outcome readJoinCondition(TokenList& tokens, ExpressionNode& node, DBEngine& engine);

// The infix operators' evaluations (InfixOperator::evaluate).
NodeValue intersectOf(const ExpressionNode& node, const Relation& left, const Relation& right, DBEngine& engine);
NodeValue joinOf(const ExpressionNode& node, const Relation& left, const Relation& right, DBEngine& engine);
NodeValue semijoinOf(const ExpressionNode& node, const Relation& left, const Relation& right, DBEngine& engine);
NodeValue antijoinOf(const ExpressionNode& node, const Relation& left, const Relation& right, DBEngine& engine);
NodeValue divideOf(const ExpressionNode& node, const Relation& left, const Relation& right, DBEngine& engine);
