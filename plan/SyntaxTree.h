#pragma once
// What the relsh parser makes of an expression before anything is looked up:
// the forms as written, each with the byte span it covers in the statement's
// text, for diagnostics. The binder (Binder.h) turns it into a plan.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "plan/OperatorTable.h"

struct Span {
  std::size_t begin = 0;  // byte offset of the first byte, in the statement's text
  std::size_t end = 0;    // one past the last
};

struct SyntaxWord {
  std::string text;
  Span span;
};

// An operand of a comparison.
struct SyntaxValue {
  enum class Kind { Name, Text, Integer, Decimal, Null };
  Kind kind = Kind::Name;
  // A name, a quoted value without its quotes, a number as written with its
  // sign; "NULL" as written for Null.
  std::string text;
  Span span;
};

struct SyntaxCondition {
  // IsNull: `left is null`, or `left is not null` when `negated`.
  enum class Kind { Compare, And, Or, IsNull };
  Kind kind = Kind::Compare;
  bool negated = false;  // IsNull
  SyntaxValue left;   // Compare, IsNull
  SyntaxWord op;      // Compare: == != < <= > >=
  SyntaxValue right;  // Compare
  std::vector<SyntaxCondition> children;  // And, Or: two
  Span span;
};

struct SyntaxAggregate {
  SyntaxWord function;  // count, sum, min, max, avg
  SyntaxWord column;    // empty text for count *
  SyntaxWord as;
  Span span;
};

struct SyntaxSortKey {
  SyntaxWord column;
  bool descending = false;
};

struct SyntaxNode {
  const OperatorInfo* op = nullptr;  // null: a relation's name
  SyntaxWord name;                   // the relation's name, or the operator as written
  std::string label;                 // the form up to its operands, tokens between single blanks
  Span span;                         // the whole form
  std::unique_ptr<SyntaxCondition> condition;  // select, join ( condition )
  std::vector<SyntaxWord> names;               // project, rename, group
  std::vector<SyntaxAggregate> aggregates;     // group
  std::vector<SyntaxSortKey> sortKeys;         // sort
  std::vector<SyntaxNode> children;            // operands, in the order written
};
