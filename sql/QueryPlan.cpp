// The operator shapes. Rows are told apart by their values (the c columns);
// the readings (n columns) follow their values, and `ord` gives the order.
// Window numbering gives a result its own unique `ord`: a union numbers the
// left rows before the right ones, a product by left row, then right row.
#include "sql/QueryPlan.h"

#include "storage/Decimal.h"

namespace {
std::string position(int index) { return std::to_string(index + 1); }

// Without columns the list is "ord" alone, as a trailing comma would break the SELECT.
std::string withOrd(int columnCount, const std::string& prefix = "") {
  if (columnCount == 0) return prefix + "ord";
  return prefix + "ord, " + stepColumns(columnCount, prefix);
}

// The columns of `alias`, renumbered from `first` + 1: "b.c1 AS c3, b.n1 AS n3".
std::string shiftedColumns(const std::string& alias, int columnCount, int first) {
  std::string list;
  for (int i = 0; i < columnCount; ++i) {
    if (!list.empty()) list += ", ";
    list += alias + ".c" + position(i) + " AS c" + position(first + i) + ", " + alias + ".n" +
            position(i) + " AS n" + position(first + i);
  }
  return list;
}

// Only the c columns, for PARTITION BY: a reading follows its value, so adding it would not split
// the rows any further. PARTITION BY puts NULLs together, so rows that agree in their NULLs count
// as copies.
std::string valueColumns(int columnCount) {
  std::string list;
  for (int i = 0; i < columnCount; ++i) list += (i ? ", c" : "c") + position(i);
  return list;
}
}  // namespace

// Two columns with prefix "a." give "a.c1, a.n1, a.c2, a.n2"; no columns give an empty string, so
// callers add the comma before it themselves.
std::string stepColumns(int columnCount, const std::string& prefix) {
  std::string list;
  for (int i = 0; i < columnCount; ++i) {
    if (i > 0) list += ", ";
    list += prefix + "c" + position(i) + ", " + prefix + "n" + position(i);
  }
  return list;
}

// In SQL NULL = NULL is unknown, not true, so treating NULLs as equal needs the second test. The
// parentheses keep its OR from mixing with the ANDs around it.
std::string sameValue(const std::string& left, const std::string& right, bool nullsEqual) {
  if (!nullsEqual) return left + " = " + right;
  return "(" + left + " = " + right + " OR (" + left + " IS NULL AND " + right + " IS NULL))";
}

// The result is empty for zero columns, which is no valid condition; a caller has to deal with
// that case first.
std::string equalValues(int columnCount, const std::string& left, const std::string& right, bool nullsEqual) {
  std::string condition;
  for (int i = 0; i < columnCount; ++i) {
    if (i > 0) condition += " AND ";
    condition += sameValue(left + ".c" + position(i), right + ".c" + position(i), nullsEqual);
  }
  return condition;
}

// The name comes from the size after the push, so the first step is w1. render numbers the steps
// by the same rule, which is why steps must not be removed or reordered once a name has been given
// out.
std::string QueryPlan::addStep(std::string select) {
  steps.push_back(std::move(select));
  return "w" + std::to_string(steps.size());
}

// Steps are written in the order they were added, so each WITH entry finds the ones it reads
// already defined. With no steps the final SELECT stands alone, since WITH needs at least one
// entry.
std::string QueryPlan::render(const std::string& finalSelect) const {
  if (steps.empty()) return finalSelect;
  std::string sql = "WITH ";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) sql += ",\n  ";
    sql += "w" + std::to_string(i + 1) + " AS (" + steps[i] + ")";
  }
  return sql + "\n" + finalSelect;
}

// The table must have an ord column of its own. Each column is written twice, its text expression
// as cN and its reading as nN, which is the shape the other steps expect.
std::string QueryPlan::tableStep(const SqlTable& table) {
  std::string select = "SELECT ord";
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    std::string at = position(static_cast<int>(i));
    select += ", " + table.columns[i].text + " AS c" + at + ", " + table.columns[i].reading +
              " AS n" + at;
  }
  return addStep(select + " FROM " + table.name);
}

std::string QueryPlan::emptyStep() {
  // The condition 1 = 0 keeps every row out, and the cast still gives ord a definite type.
  return addStep("SELECT CAST(0 AS BIGINT) AS ord FROM (SELECT 1 AS one) AS z WHERE 1 = 0");
}

std::string QueryPlan::filterStep(const std::string& step, int columnCount,
                                  const std::string& predicate) {
  // Rows keep the ord they had, so the order survives but the numbers may have gaps; later steps
  // sort by ord and do not count with it.
  return addStep("SELECT " + withOrd(columnCount) + " FROM " + step + " WHERE " + predicate);
}

std::string QueryPlan::projectStep(const std::string& step, const std::vector<int>& indices) {
  // A result without columns has no rows either, hence the false condition.
  if (indices.empty()) return addStep("SELECT ord FROM " + step + " WHERE 1 = 0");
  std::string select = "SELECT ord";
  for (std::size_t i = 0; i < indices.size(); ++i) {
    std::string from = position(indices[i]);
    std::string to = position(static_cast<int>(i));
    // The indices may reorder columns: 2, 0 give "c3 AS c1, n3 AS n1, c1 AS c2, n1 AS n2".
    select += ", c" + from + " AS c" + to + ", n" + from + " AS n" + to;
  }
  return addStep(select + " FROM " + step);
}

std::string QueryPlan::unionStep(const std::string& left, const std::string& right,
                                 int columnCount) {
  if (columnCount == 0) return left;  // no columns: no rows on either side
  std::string columns = stepColumns(columnCount);
  // Left rows pass through unchanged, their duplicates included. A right row is added only if it
  // is the first of its copies (rn = 1) and no left row equals it. Left A, B and right B, C, C
  // give A, B, C, numbered 1 to 3 because `side` sorts before the old ord.
  return addStep(
      "SELECT ROW_NUMBER() OVER (ORDER BY side, o) AS ord, " + columns + " FROM (SELECT 0 AS side, ord AS o, " +
      columns + " FROM " + left + " UNION ALL SELECT 1 AS side, o, " + columns +
      " FROM (SELECT ord AS o, " + columns + ", ROW_NUMBER() OVER (PARTITION BY " +
      valueColumns(columnCount) + " ORDER BY ord) AS rn FROM " + right +
      ") AS u WHERE rn = 1 AND NOT EXISTS (SELECT 1 FROM " + left + " AS l WHERE " +
      equalValues(columnCount, "l", "u", nullsEqual) + ")) AS s");
}

std::string QueryPlan::differenceStep(const std::string& left, const std::string& right,
                                      int columnCount) {
  if (columnCount == 0) return left;
  // NOT EXISTS over all columns is used instead of EXCEPT, which would merge equal left rows and
  // lose their ord.
  Pairs pairs;
  for (int i = 0; i < columnCount; ++i) pairs.emplace_back(i, i);
  return matchStep(left, columnCount, right, pairs, false, nullsEqual);
}

std::string QueryPlan::productStep(const std::string& left, int leftColumns,
                                   const std::string& right, int rightColumns) {
  // With every right column kept and no pairs, joinStep writes a CROSS JOIN.
  std::vector<int> all;
  for (int i = 0; i < rightColumns; ++i) all.push_back(i);
  return joinStep(left, leftColumns, right, all, {});
}

std::string QueryPlan::matchStep(const std::string& left, int leftColumns,
                                 const std::string& right, const Pairs& pairs, bool matched,
                                 bool nullsMatch) {
  // Without pairs the inner query has no WHERE: EXISTS then holds for every left row as soon as
  // the right side has one row, and NOT EXISTS only when it has none.
  std::string agree;
  for (const auto& [l, r] : pairs) {
    agree += (agree.empty() ? " WHERE " : " AND ") + sameValue("l.c" + position(l), "r.c" + position(r), nullsMatch);
  }
  // EXISTS tests a left row without multiplying it, however many right rows match, so its ord can
  // be kept. When nullsMatch is false a NULL matches nothing, and the unmatched form keeps such
  // rows.
  return addStep("SELECT " + withOrd(leftColumns) + " FROM " + left + " AS l WHERE " +
                 (matched ? "" : "NOT ") + "EXISTS (SELECT 1 FROM " + right + " AS r" + agree + ")");
}

std::string QueryPlan::joinStep(const std::string& left, int leftColumns, const std::string& right,
                                const std::vector<int>& rightColumns, const Pairs& pairs) {
  // Left columns keep their numbers and the chosen right ones follow. Two left columns and right
  // column index 1 give c1 and c2 from a, then "b.c2 AS c3, b.n2 AS n3".
  std::string columns = shiftedColumns("a", leftColumns, 0);
  for (std::size_t i = 0; i < rightColumns.size(); ++i) {
    std::string from = position(rightColumns[i]);
    std::string to = position(leftColumns + static_cast<int>(i));
    columns += (columns.empty() ? "" : ", ") + std::string("b.c") + from + " AS c" + to + ", b.n" +
               from + " AS n" + to;
  }
  // An ON clause appears only when there are pairs, and the join word changes with it. The
  // equality is plain, so rows with NULL in a shared column join nothing.
  std::string join = " CROSS JOIN ";
  std::string on;
  for (const auto& [l, r] : pairs) {
    join = " JOIN ";
    on += (on.empty() ? " ON " : " AND ") + std::string("a.c") + position(l) + " = b.c" + position(r);
  }
  // One left row can meet several right rows, so a.ord is no longer unique and the pairs are
  // numbered afresh.
  return addStep("SELECT ROW_NUMBER() OVER (ORDER BY a.ord, b.ord) AS ord" +
                 (columns.empty() ? "" : ", " + columns) + " FROM " + left + " AS a" + join +
                 right + " AS b" + on);
}

std::string QueryPlan::outerJoinStep(const std::string& left, const std::string& right, std::string_view kind,
                                     const std::string& columns, const std::string& on) {
  // A right row without a partner has no a.ord: it comes after every left row.
  return addStep("SELECT ROW_NUMBER() OVER (ORDER BY CASE WHEN a.ord IS NULL THEN 1 ELSE 0 END, a.ord, b.ord) AS ord" +
                 (columns.empty() ? "" : ", " + columns) + " FROM " + left + " AS a " + std::string(kind) +
                 " OUTER JOIN " + right + " AS b ON " + on);
}

std::string QueryPlan::fullJoinByUnionStep(const std::string& left, const std::string& right,
                                           const std::string& columns, const std::string& on, int columnCount) {
  // The right rows without a partner: joined to no left row, so that the
  // column list reads NULL for a's columns; the inner a is the left side.
  std::string pairs = "SELECT CASE WHEN a.ord IS NULL THEN 1 ELSE 0 END AS k, a.ord AS ao, b.ord AS bo, " + columns +
                      " FROM " + left + " AS a LEFT OUTER JOIN " + right + " AS b ON " + on;
  // The same `on` text serves the join and this test. Inside the subquery `a` names the inner left
  // side, which hides the outer `a` that ON 1 = 0 fills with NULL. Both halves use the same column
  // list, as UNION ALL matches columns by position.
  std::string alone = "SELECT 1 AS k, a.ord AS ao, b.ord AS bo, " + columns + " FROM " + right +
                      " AS b LEFT OUTER JOIN " + left + " AS a ON 1 = 0 WHERE NOT EXISTS (SELECT 1 FROM " + left +
                      " AS a WHERE " + on + ")";
  // k puts the lone right rows last, where bo orders them. A left row without a partner has a NULL
  // bo, but it is the only row with its ao, so where the engine sorts NULL makes no difference.
  return addStep("SELECT ROW_NUMBER() OVER (ORDER BY k, ao, bo) AS ord" +
                 (columnCount == 0 ? std::string() : ", " + stepColumns(columnCount, "")) + " FROM (" + pairs +
                 " UNION ALL " + alone + ") AS f");
}

std::string QueryPlan::distinctStep(const std::string& step, int columnCount) {
  if (columnCount == 0) return step;
  // rn has to be computed in an inner query because a WHERE cannot test a window function of its
  // own SELECT. The outer list leaves rn out again.
  return addStep("SELECT " + withOrd(columnCount) + " FROM (SELECT " + withOrd(columnCount) +
                 ", ROW_NUMBER() OVER (PARTITION BY " + valueColumns(columnCount) +
                 " ORDER BY ord) AS rn FROM " + step + ") AS d WHERE rn = 1");
}

std::string QueryPlan::divideStep(const std::string& left, const std::vector<int>& quotient,
                                  const std::string& right, const Pairs& divisor) {
  // When the divisor covers every left column there is nothing to return, so the result is the
  // empty step.
  if (quotient.empty()) return emptyStep();
  std::string keys;
  std::string keyValues;
  std::string sameKey;
  // The g side renumbers the quotient columns from 1 while l keeps the left side's numbers, so
  // each comparison pairs l's old number with g's new one.
  for (std::size_t i = 0; i < quotient.size(); ++i) {
    std::string from = position(quotient[i]);
    std::string to = position(static_cast<int>(i));
    keys += ", c" + from + " AS c" + to + ", n" + from + " AS n" + to;
    keyValues += (i ? ", c" : "c") + from;
    sameKey += " AND " + sameValue("l.c" + from, "g.c" + to, nullsEqual);
  }
  std::string meets;
  // The pairs arrive as (divisor, dividend), the reverse of matchStep's order.
  for (const auto& [r, l] : divisor) meets += " AND " + sameValue("l.c" + position(l), "r.c" + position(r), nullsEqual);
  int count = static_cast<int>(quotient.size());
  // A key stays when there is no divisor row for which the left side lacks a row with that key.
  // Left (a,1), (a,2), (b,1) over 1, 2 gives a, since b has no 2. An empty divisor keeps every key
  // once. The test 1 = 1 lets each further condition start with AND.
  return addStep("SELECT " + withOrd(count) + " FROM (SELECT ord" + keys +
                 ", ROW_NUMBER() OVER (PARTITION BY " + keyValues + " ORDER BY ord) AS rn FROM " +
                 left + ") AS g WHERE rn = 1 AND NOT EXISTS (SELECT 1 FROM " + right +
                 " AS r WHERE NOT EXISTS (SELECT 1 FROM " + left + " AS l WHERE 1 = 1" + sameKey +
                 meets + "))");
}

std::string QueryPlan::sortStep(const std::string& step, int columnCount,
                                const std::vector<std::pair<int, bool>>& keys,
                                std::string_view byteOrder) {
  std::vector<std::pair<std::string, bool>> expressions;
  for (const auto& [column, descending] : keys) {
    // Every key is compared as text with the given clause; keys that need their readings go to
    // sortStepOn directly.
    expressions.emplace_back("c" + position(column) + std::string(byteOrder), descending);
  }
  return sortStepOn(step, columnCount, expressions);
}

std::string QueryPlan::sortStepOn(const std::string& step, int columnCount,
                                  const std::vector<std::pair<std::string, bool>>& keys) {
  // The old ord closes the list, so rows with equal keys keep their order and an empty key list
  // still gives a valid ORDER BY.
  std::string order;
  for (const auto& [expression, descending] : keys) {
    order += expression + (descending ? " DESC, " : ", ");
  }
  return addStep("SELECT ROW_NUMBER() OVER (ORDER BY " + order + "ord) AS ord" +
                 (columnCount ? ", " + stepColumns(columnCount) : "") + " FROM " + step);
}

namespace {
// `value` (an integer of `scale` places) as the print of its DECIMAL: a "-"
// when negative, the whole part, the point and `scale` digits.
std::string decimalText(const std::string& value, int scale, const Dialect& dialect) {
  std::string text(dialect.textType);
  if (scale == 0) return "CAST(" + value + " AS " + text + ")";
  std::string unit = std::to_string(powerOfTen(scale));
  std::string magnitude = "ABS(" + value + ")";
  // For -1205 at scale 2 the unit is 100: the whole part is 12, and 1205 % 100 + 100 = 105 loses
  // its first digit to leave "05", giving "-12.05". Adding the unit keeps leading zeros. The sign
  // is written apart because -5 has the whole part 0, which would drop it from "-0.05".
  return "CASE WHEN " + value + " < 0 THEN '-' ELSE '' END || CAST(" + quotientOf(dialect, magnitude, unit) +
         " AS " + text + ") || '.' || SUBSTR(CAST(" + magnitude + " % " + unit + " + " + unit + " AS " + text +
         "), 2)";
}

// The mean of `reading`'s values at `resultScale` places, rounded half away
// from zero: (2 * |sum| * 10^k + count) / (2 * count), with the sum's sign.
std::string meanOf(const std::string& reading, int scale, int resultScale, const Dialect& dialect) {
  std::string sum = "SUM(" + reading + ")";
  std::string count = "COUNT(" + reading + ")";
  // The power is of the difference of the scales, so resultScale must not be below scale. Readings
  // 0, 1, 1 at scale 0 with 4 places give (2 * 20000 + 3) / 6 = 6667, printed as 0.6667. Working
  // on the absolute sum makes the added count round away from zero on both sides.
  std::string twice = std::to_string(2 * powerOfTen(resultScale - scale));
  std::string half = quotientOf(dialect, "ABS(" + sum + ") * " + twice + " + " + count, "2 * " + count);
  return "CASE WHEN " + sum + " < 0 THEN -(" + half + ") ELSE " + half + " END";
}
}  // namespace

// The groups first (their first row's ord, keys and aggregates), then the
// text of each aggregate: numbers printed, a text extreme's reading looked
// up among the rows that hold it.
std::string QueryPlan::groupStep(const std::string& step, const std::vector<int>& keys,
                                 const std::vector<Aggregate>& aggregates, const Dialect& dialect) {
  // An absent clause becomes an empty string here; PlanWriter::grouping has by then refused any
  // text extreme that would need it.
  std::string byteOrder(dialect.byteOrder.value_or(""));
  std::string columns;
  std::string groupBy;
  // One counter runs through keys and then aggregates, so with one key the first aggregate is c2
  // and n2.
  int at = 0;
  for (int key : keys) {
    std::string from = position(key);
    std::string to = position(at++);
    columns += ", c" + from + " AS c" + to + ", n" + from + " AS n" + to;
    // The reading is grouped along with its value because SQL wants each plain selected column in
    // GROUP BY; it adds no groups, as equal values have equal readings.
    groupBy += (groupBy.empty() ? " GROUP BY c" : ", c") + from + ", n" + from;
  }
  std::string readings;
  for (const Aggregate& aggregate : aggregates) {
    std::string to = position(at++);
    std::string from = aggregate.column < 0 ? "" : position(aggregate.column);
    using Kind = Aggregate::Kind;
    bool text = (aggregate.kind == Kind::Min || aggregate.kind == Kind::Max) && !aggregate.numbers;
    if (text) {
      std::string function = aggregate.kind == Kind::Min ? "MIN" : "MAX";
      // Only the text is found while grouping. The second step fetches its reading from the
      // ungrouped rows, where MAX brings the equal rows down to the single value a scalar subquery
      // may return.
      columns += ", " + function + "(c" + from + byteOrder + ") AS c" + to;
      readings += ", c" + to + ", (SELECT MAX(r.n" + from + ") FROM " + step + " AS r WHERE r.c" + from + byteOrder +
                  " = g.c" + to + ") AS n" + to;
      continue;
    }
    std::string number;
    int scale = aggregate.scale;
    switch (aggregate.kind) {
      // The scale belongs to the column, not to a count of it, so counts reset it to 0 and print
      // without a point. COUNT(*) counts rows, whereas COUNT of a column skips NULLs.
      case Kind::CountRows: number = "COUNT(*)"; scale = 0; break;
      case Kind::Count: number = "COUNT(c" + from + ")"; scale = 0; break;
      case Kind::Min: number = "MIN(n" + from + ")"; break;
      case Kind::Max: number = "MAX(n" + from + ")"; break;
      case Kind::Sum: number = "SUM(n" + from + ")"; break;
      case Kind::Avg:
        number = meanOf("n" + from, aggregate.scale, aggregate.resultScale, dialect);
        scale = aggregate.resultScale;
        break;
    }
    // The number is computed once in the grouping step and turned into text in the next, because
    // decimalText repeats its argument several times.
    columns += ", " + number + " AS n" + to;
    readings += ", " + decimalText("n" + to, scale, dialect) + " AS c" + to + ", n" + to;
  }
  // Without keys SQL returns one row even for no input, and MIN(ord) is then NULL, so ord becomes
  // 0. With keys, no input gives no groups.
  std::string groups = addStep("SELECT COALESCE(MIN(ord), 0) AS ord" + columns + " FROM " + step + groupBy);
  std::string keyColumns = keys.empty() ? "" : ", " + stepColumns(static_cast<int>(keys.size()));
  return addStep("SELECT ord" + keyColumns + readings + " FROM " + groups + " AS g");
}
