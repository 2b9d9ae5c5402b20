#pragma once
// The SQL of one expression: a list of steps (WITH w1 AS (...), w2 AS (...))
// each of which reads the steps before it or stored tables, and the shapes
// that give each of relsh's operators its exact meaning on lists: rows keep
// relsh's order through `ord`, duplicates stay where relsh keeps them.
//
// A step's columns are ord, c1, n1, ..., ck, nk (see SqlRelation.h). A step
// of no columns has no rows, as a relation without attributes has none.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sql/Dialect.h"
#include "sql/SqlRelation.h"

class QueryPlan {
 public:
  // Appends a step and returns its name.
  std::string addStep(std::string select);
  // "WITH ... " followed by `finalSelect`.
  std::string render(const std::string& finalSelect) const;

  // The stored table's rows.
  std::string tableStep(const SqlTable& table);
  // No columns, no rows.
  std::string emptyStep();
  // The rows of `step` that satisfy `predicate`, in order.
  std::string filterStep(const std::string& step, int columnCount, const std::string& predicate);
  // The columns of `step` at `indices` (0-based, repeats allowed), in that
  // order; every row, duplicates too. No indices: no columns and no rows.
  std::string projectStep(const std::string& step, const std::vector<int>& indices);
  // Every row of `left`, then each row of `right` whose values are in no row
  // of `left` and no earlier row of `right`.
  std::string unionStep(const std::string& left, const std::string& right, int columnCount);
  // The rows of `left` whose values are in no row of `right`, in order.
  std::string differenceStep(const std::string& left, const std::string& right, int columnCount);
  // Each row of `left` with each row of `right`, by left row then right row.
  std::string productStep(const std::string& left, int leftColumns, const std::string& right,
                          int rightColumns);

  // Column pairs (left index, right index) whose values must be equal.
  using Pairs = std::vector<std::pair<int, int>>;
  // The rows of `left` that agree on `pairs` with some row of `right`
  // (`matched`) or with none, in order. No pairs: all rows or none, as
  // `right` has rows or not. Two NULLs agree only with `nullsMatch` (a
  // set operator's, not a join's).
  std::string matchStep(const std::string& left, int leftColumns, const std::string& right,
                        const Pairs& pairs, bool matched, bool nullsMatch = false);
  // Each row of `left` with each row of `right` that agrees on `pairs`, by
  // left row then right row: left's columns, then right's at `rightColumns`.
  std::string joinStep(const std::string& left, int leftColumns, const std::string& right,
                       const std::vector<int>& rightColumns, const Pairs& pairs);
  // The outer join (`kind` "LEFT", "RIGHT" or "FULL") of `left` (as a)
  // and `right` (as b) on the predicate `on`, with the select list
  // `columns` (c1, n1, ... named): each left row with its partners by right
  // row, then the right rows without one, by right row.
  std::string outerJoinStep(const std::string& left, const std::string& right, std::string_view kind,
                            const std::string& columns, const std::string& on);
  // A full outer join as a left join and the right rows it left out, for
  // an engine that runs FULL OUTER JOIN only on equalities; `columnCount`
  // columns, `columns` and `on` written as for outerJoinStep.
  std::string fullJoinByUnionStep(const std::string& left, const std::string& right, const std::string& columns,
                                  const std::string& on, int columnCount);
  // The first row of each run of equal values, in order.
  std::string distinctStep(const std::string& step, int columnCount);
  // The distinct values of `left` over `quotient` (in order of first
  // appearance) that, with each row of `right`, make a row of `left`:
  // `divisor` pairs right's columns (first) with left's (second).
  std::string divideStep(const std::string& left, const std::vector<int>& quotient,
                         const std::string& right, const Pairs& divisor);
  // The rows ordered by the keys (column index, descending), the values
  // compared in byte order through `byteOrder`; equal rows keep their order.
  std::string sortStep(const std::string& step, int columnCount,
                       const std::vector<std::pair<int, bool>>& keys, std::string_view byteOrder);
  // The rows ordered by the keys (an SQL expression over the step's columns,
  // descending), equal rows keeping their order.
  std::string sortStepOn(const std::string& step, int columnCount,
                         const std::vector<std::pair<std::string, bool>>& keys);
  // One aggregate of groupStep (the relsh language's). Every one but the
  // count of rows skips NULL, and gives NULL where no value is left.
  struct Aggregate {
    enum class Kind { CountRows, Count, Min, Max, Sum, Avg } kind;
    int column = -1;
    // Min, Max: of the numbers (the readings) rather than the text.
    bool numbers = false;
    int scale = 0;        // Min, Max, Sum, Avg of numbers: the column's (0 for INTEGER)
    int resultScale = 0;  // Avg: the scale of the mean
  };
  // One row per distinct value of the `keys` columns (every row in one group
  // without keys, also when there are none), in order of first appearance:
  // the keys' columns, then one column per aggregate. Numbers are written as
  // text of the dialect's textType, in the print of their column's type.
  std::string groupStep(const std::string& step, const std::vector<int>& keys,
                        const std::vector<Aggregate>& aggregates, const Dialect& dialect);

  // Whether rows whose values are both NULL count as equal in union,
  // difference, intersect and divide (the relsh language's NULL; the plain
  // language has none, and keeps its plain SQL).
  bool nullsEqual = false;

 private:
  std::vector<std::string> steps;
};

// "c1, n1, ..., ck, nk", each name after `prefix` (such as "l.").
std::string stepColumns(int columnCount, const std::string& prefix = "");
// "l.c1 = r.c1 AND ..." over the value columns: rows of equal values.
// With `nullsEqual`, two NULLs are equal values too.
std::string equalValues(int columnCount, const std::string& left, const std::string& right, bool nullsEqual = false);
// "l.c1 = r.c1", or with `nullsEqual` also true when both are NULL.
std::string sameValue(const std::string& left, const std::string& right, bool nullsEqual);
