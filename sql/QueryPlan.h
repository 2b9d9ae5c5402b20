#pragma once
// The SQL of one expression: a list of steps (WITH w1 AS (...), w2 AS (...))
// each of which reads the steps before it or stored tables, and the shapes
// that give each of relsh's operators its exact meaning on lists: rows keep
// relsh's order through `ord`, duplicates stay where relsh keeps them.
//
// A step's columns are ord, c1, n1, ..., ck, nk (see SqlRelation.h). A step
// of no columns has no rows, as a relation without attributes has none.

#include <string>
#include <vector>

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

 private:
  std::vector<std::string> steps;
};

// "c1, n1, ..., ck, nk", each name after `prefix` (such as "l.").
std::string stepColumns(int columnCount, const std::string& prefix = "");
// "l.c1 = r.c1 AND ..." over the value columns: rows of equal values.
std::string equalValues(int columnCount, const std::string& left, const std::string& right);
