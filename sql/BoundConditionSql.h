#pragma once
// A bound condition of the relsh language (plan/LogicalPlan.h) as an SQL
// predicate. The relsh select is a filter, so a condition is a plain
// predicate: && and || are AND and OR, parentheses as the tree nests.
//
// A comparison of numbers compares the readings (the n columns: a DECIMAL's
// value * 10^scale, NULL for NULL and where a value is no number, which no
// comparison holds for, as in relsh); one of text compares the values (the
// c columns, NULL for NULL), ordering comparisons in byte
// order through the dialect's device for it. Every quoted value is written
// as a string literal, quotes doubled, so no value changes what the SQL does.

#include <string>
#include <vector>

#include "plan/LogicalPlan.h"
#include "sql/Dialect.h"
#include "sql/SqlRelation.h"

class BoundConditionWriter {
 public:
  // `columns` names the SQL columns of the filtered rows, by position.
  BoundConditionWriter(const std::vector<SqlColumn>& columns, const Dialect& dialect)
      : columns(columns), dialect(dialect) {}

  std::string predicate(const BoundCondition& condition);

  // Why the condition cannot be written ("" when it can): a value the engine
  // cannot hold, or text ordered where the dialect has no byte order.
  std::string refusal;

 private:
  std::string comparison(const BoundCondition& condition);
  std::string numberComparison(const BoundCondition& condition);
  // A column's reading brought to `otherScale` when that is the larger.
  std::string scaledReading(const BoundOperand& column, int otherScale) const;
  // column op literal, with the literal brought to the column's scale.
  std::string literalComparison(const BoundOperand& column, CompareOp op, const BoundOperand& literal);
  std::string operand(const BoundOperand& operand, bool numeric);

  const std::vector<SqlColumn>& columns;
  const Dialect& dialect;
};
