#pragma once
// Conditions in SQL. A condition is read against the relation it filters, as
// relsh reads it: the right operand is a column of that relation when one
// bears its name, else a string literal when it begins with a double quote,
// else nothing (which tests no row and ends the condition).
//
// `==` and `!=` compare the text exactly. The ordering operators compare
// relsh's integer readings, and a value that has none satisfies no ordering
// comparison (NULL, which WHERE treats as false). A comparison that tests no
// row (a left operand that names no column, an operator that is none of the
// six, no right operand) keeps every row.

#include <optional>
#include <string>
#include <vector>

#include "language/TokenList.h"
#include "sql/Dialect.h"
#include "sql/QueryPlan.h"
#include "sql/SqlRelation.h"
#include "storage/Relation.h"

struct SqlComparison {
  int left = -1;  // the left column's index, -1 when no column bears the name
  std::string op;
  enum class Right { Column, Literal, None } right = Right::None;
  int rightColumn = -1;
  std::string literal;  // the literal's value, quotes removed
};

struct SqlLink {
  SqlComparison comparison;
  enum class Next { And, Or, End } next = Next::End;
};

// The comparisons of `tokens` read against `relation`, in order; nullopt when
// the condition ends before a comparison is complete or after a connective
// (relsh then abandons the statement).
std::optional<std::vector<SqlLink>> readSqlCondition(const TokenList& tokens,
                                                     const Relation& relation);

// True when every comparison of `chain` tests rows.
bool everyComparisonTests(const std::vector<SqlLink>& chain);

// Writes SQL for one condition; `columns` names the filtered relation's
// columns. A literal the dialect cannot hold makes `refusal` say why.
class ConditionWriter {
 public:
  ConditionWriter(const std::vector<SqlColumn>& columns, const Dialect& dialect)
      : columns(columns), dialect(dialect) {}

  // The rows of the relation that the condition keeps, as a predicate: what
  // UPDATE and DELETE change (a row whose values are among the kept rows).
  std::string predicate(const std::vector<SqlLink>& chain);
  // The value of `select ( condition )` on `step`: "||" unites the rows its
  // left side keeps with those of the rest of the chain, as union does (in
  // that order, later duplicates of the right side's rows left out).
  std::string selection(const std::vector<SqlLink>& chain, const std::string& step,
                        int columnCount, QueryPlan& plan);

  std::string refusal;

 private:
  std::string comparisonSql(const SqlComparison& comparison);

  const std::vector<SqlColumn>& columns;
  const Dialect& dialect;
};

// The step columns of a relation of `count` columns: c1/n1, c2/n2, ...
std::vector<SqlColumn> stepColumnNames(int count);
