#pragma once
// A relational expression as a value: what the reader (ExpressionReader.h)
// makes of the tokens, and what the evaluator (ExpressionEval.h), EXPLAIN and
// a translator walk. One node kind per form of the grammar; a walk is a
// switch over `kind`.
//
// A tree is a plain value: it owns its children and copies like any struct.
// The one thing it borrows is the relation a leaf stands for, a relation of
// the catalogue (or the engine's lookup fallback), valid while the catalogue
// neither gains nor loses a relation; nothing changes the catalogue between
// the reading of a tree and its evaluation. Reading has done every look-up,
// so a walker never needs the catalogue by name.

#include <string>
#include <vector>

#include "language/TokenList.h"
#include "storage/Relation.h"

struct InfixOperator;  // a row of the operator table, ExpressionOperators.h

enum class NodeKind {
  // N, or the N after a leading "(". `word` is the name as written and
  // `relation` the relation it stands for; `lookupFailed` when no stored
  // relation bears the name and `relation` is the lookup's fallback.
  Relation,
  // The empty relation "TEMP" (no attributes, no rows): the value of a form
  // that is not complete, or of tokens that begin no form. No children.
  Empty,
  // select ( condition ) O: `condition` holds the tokens between the
  // parentheses, read only when the node is evaluated; children = {O}.
  Select,
  // project ( names ) O: `names` as written, "," included; children = {O}.
  Project,
  // rename ( names ) O: `names` without the ","s; children = {O}. `inPlace`
  // when O is a stored relation's name (not parenthesised): that relation of
  // the catalogue takes the new names itself.
  Rename,
  // L op R: `infix` is the operator's row, `word` its token; children = {L, R}.
  // Operators that take arguments (`join ( condition )`) keep them in
  // `condition` or `names`.
  Infix,
};

struct ExpressionNode {
  NodeKind kind = NodeKind::Empty;
  std::string word;  // the form's word, the operator's token or the relation's name
  const InfixOperator* infix = nullptr;
  Relation* relation = nullptr;
  bool lookupFailed = false;
  bool inPlace = false;
  std::vector<std::string> names;
  TokenList condition;
  std::vector<ExpressionNode> children;  // operands, in the order written
};
