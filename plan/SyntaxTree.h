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
  enum class Kind { Name, Text, Integer, Null };
  Kind kind = Kind::Name;
  std::string text;  // a name, a quoted value without its quotes, an integer's digits
  Span span;
};

struct SyntaxCondition {
  enum class Kind { Compare, And, Or };
  Kind kind = Kind::Compare;
  SyntaxValue left;   // Compare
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
