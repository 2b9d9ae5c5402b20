#pragma once
// The one table of the relsh language's relational operators. Everything that
// knows an operator reads its row here: the lexer (word and symbol), the
// parser (shape and precedence), the binder and the executor (the plan
// operation), EXPLAIN (its name), help and the manual (the help line and its
// example), completion (the word) and the SQL writers (the operation).

#include <span>
#include <string_view>

enum class PlanOp {
  Relation,  // a stored relation, by name: the leaf of every plan
  Select,
  Project,
  Rename,
  Group,
  Sort,
  Distinct,
  Product,
  Join,       // natural join; with a condition, the theta join
  LeftJoin,   // outer joins, natural or with a condition, as Join
  RightJoin,
  FullJoin,
  Semijoin,
  Antijoin,
  Divide,
  Intersect,
  Union,
  Difference,
};

enum class OperatorShape {
  Prefix,  // WORD [lists] TERM: applies to the term that follows
  Infix,   // LEFT WORD [lists] RIGHT
};

// What stands between a form's word and its operand.
enum class FormLists {
  None,                  // distinct, and the infix operators but the joins
  Condition,             // select ( condition )
  Names,                 // project ( names ), rename ( names )
  NamesAndAggregates,    // group ( names ) ( aggregates )
  SortKeys,              // sort ( keys )
  OptionalCondition,     // join, leftjoin, rightjoin, fulljoin [ ( condition ) ]
};

struct OperatorInfo {
  PlanOp op;
  std::string_view word;    // as written in the language, in lower case
  std::string_view symbol;  // the textbook symbol, a synonym of the word
  OperatorShape shape;
  FormLists lists;
  // Infix only: how tightly the operator binds, 3 tightest. Every level is
  // left-associative.
  int precedence;
  std::string_view name;     // what EXPLAIN calls the operation
  std::string_view synopsis; // the form, as help shows it
  std::string_view help;     // one line: what the form computes
  std::string_view example;  // an expression over the sample relation Food
};

// Every operator, prefix forms first, then infix ones tightest first.
std::span<const OperatorInfo> operatorTable();
// The row whose word (in any case) or symbol is `token`, or null.
const OperatorInfo* findOperator(std::string_view token);
// The row of `op`; every operation but Relation has one.
const OperatorInfo& operatorOf(PlanOp op);
// The loosest precedence an infix operator has, and the tightest.
inline constexpr int kLoosestPrecedence = 1;
inline constexpr int kTightestPrecedence = 3;
