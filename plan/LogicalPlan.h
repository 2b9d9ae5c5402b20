#pragma once
// The logical plan: an expression bound against the catalogue. Every node
// knows its operation, its result's columns (names and types), and its span
// in the statement; every condition refers to columns by position. A plan
// holds no rows: the executor (Executor.h) computes them.
//
// A leaf borrows its stored relation, valid while the catalogue neither gains
// nor loses a relation (nothing changes it between binding and running).

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Grouping.h"
#include "engine/Sort.h"
#include "plan/OperatorTable.h"
#include "plan/SyntaxTree.h"
#include "storage/Relation.h"

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual };

// An operand of a bound comparison: a column of the row, or a constant.
struct BoundOperand {
  enum class Kind { Column, Text, Integer };
  Kind kind = Kind::Text;
  std::size_t column = 0;  // Column: its position in the node's input
  // Text: the value; Integer (a number, whole or decimal): its one print.
  std::string text;
  std::int64_t integer = 0;  // Integer: the number * 10^scale
  // Numbers compare as integer * 10^-scale: a DECIMAL(p,s) column's scale,
  // the digits after a literal's point; 0 for INTEGER columns and integers.
  int scale = 0;
  bool decimal = false;  // Column: a DECIMAL column, whose cells have a point
};

struct BoundCondition {
  // IsNull: whether `left` (a column) is NULL, or is not when `negated`.
  enum class Kind { Compare, And, Or, Constant, IsNull };
  Kind kind = Kind::Compare;
  bool negated = false;
  CompareOp op = CompareOp::Equal;
  BoundOperand left;
  BoundOperand right;
  // Compare: both sides are numbers (INTEGER or DECIMAL columns, number
  // literals) and compare as numbers; otherwise as bytes. A NULL cell makes
  // every comparison false.
  bool numeric = false;
  bool constant = false;  // Constant: the value it always has
  std::vector<BoundCondition> children;  // And, Or
  Span span;
};

struct PlanRun {
  std::size_t rows = 0;
  double microseconds = 0;
};

struct PlanNode {
  PlanOp op = PlanOp::Relation;
  Span span;
  std::vector<Attribute> columns;  // the result's columns, without cells
  const Relation* relation = nullptr;  // Relation: the stored relation
  std::string relationName;            // Relation: the name as written
  std::optional<BoundCondition> condition;  // Select; Join with a condition
  std::vector<std::string> names;           // Project, Rename, Group: as written
  std::vector<Aggregate> aggregates;        // Group
  std::vector<SortKey> sortKeys;            // Sort
  std::vector<PlanNode> children;           // operands, in order
  // Join made by the optimiser: a hash join on these (left, right) column
  // pairs, with the product's columns and order.
  std::vector<std::pair<std::size_t, std::size_t>> hashKeys;
  std::optional<PlanRun> run;               // filled in by the executor
  // What EXPLAIN shows for the operation: its word with its lists as
  // written, such as "select ( a == 1 )", or a leaf's name.
  std::string label;
};
