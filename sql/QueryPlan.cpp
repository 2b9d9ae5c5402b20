// The operator shapes. Rows are told apart by their values (the c columns);
// the readings (n columns) follow their values, and `ord` gives the order.
// Window numbering gives a result its own unique `ord`: a union numbers the
// left rows before the right ones, a product by left row, then right row.
#include "sql/QueryPlan.h"

namespace {
std::string position(int index) { return std::to_string(index + 1); }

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

std::string valueColumns(int columnCount) {
  std::string list;
  for (int i = 0; i < columnCount; ++i) list += (i ? ", c" : "c") + position(i);
  return list;
}
}  // namespace

std::string stepColumns(int columnCount, const std::string& prefix) {
  std::string list;
  for (int i = 0; i < columnCount; ++i) {
    if (i > 0) list += ", ";
    list += prefix + "c" + position(i) + ", " + prefix + "n" + position(i);
  }
  return list;
}

std::string equalValues(int columnCount, const std::string& left, const std::string& right) {
  std::string condition;
  for (int i = 0; i < columnCount; ++i) {
    if (i > 0) condition += " AND ";
    condition += left + ".c" + position(i) + " = " + right + ".c" + position(i);
  }
  return condition;
}

std::string QueryPlan::addStep(std::string select) {
  steps.push_back(std::move(select));
  return "w" + std::to_string(steps.size());
}

std::string QueryPlan::render(const std::string& finalSelect) const {
  if (steps.empty()) return finalSelect;
  std::string sql = "WITH ";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) sql += ",\n  ";
    sql += "w" + std::to_string(i + 1) + " AS (" + steps[i] + ")";
  }
  return sql + "\n" + finalSelect;
}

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
  return addStep("SELECT CAST(0 AS BIGINT) AS ord FROM (SELECT 1 AS one) AS z WHERE 1 = 0");
}

std::string QueryPlan::filterStep(const std::string& step, int columnCount,
                                  const std::string& predicate) {
  return addStep("SELECT " + withOrd(columnCount) + " FROM " + step + " WHERE " + predicate);
}

std::string QueryPlan::projectStep(const std::string& step, const std::vector<int>& indices) {
  if (indices.empty()) return addStep("SELECT ord FROM " + step + " WHERE 1 = 0");
  std::string select = "SELECT ord";
  for (std::size_t i = 0; i < indices.size(); ++i) {
    std::string from = position(indices[i]);
    std::string to = position(static_cast<int>(i));
    select += ", c" + from + " AS c" + to + ", n" + from + " AS n" + to;
  }
  return addStep(select + " FROM " + step);
}

std::string QueryPlan::unionStep(const std::string& left, const std::string& right,
                                 int columnCount) {
  if (columnCount == 0) return left;  // no columns: no rows on either side
  std::string columns = stepColumns(columnCount);
  return addStep(
      "SELECT ROW_NUMBER() OVER (ORDER BY side, o) AS ord, " + columns + " FROM (SELECT 0 AS side, ord AS o, " +
      columns + " FROM " + left + " UNION ALL SELECT 1 AS side, o, " + columns +
      " FROM (SELECT ord AS o, " + columns + ", ROW_NUMBER() OVER (PARTITION BY " +
      valueColumns(columnCount) + " ORDER BY ord) AS rn FROM " + right +
      ") AS u WHERE rn = 1 AND NOT EXISTS (SELECT 1 FROM " + left + " AS l WHERE " +
      equalValues(columnCount, "l", "u") + ")) AS s");
}

std::string QueryPlan::differenceStep(const std::string& left, const std::string& right,
                                      int columnCount) {
  if (columnCount == 0) return left;
  return addStep("SELECT " + withOrd(columnCount) + " FROM " + left +
                 " AS l WHERE NOT EXISTS (SELECT 1 FROM " + right + " AS r WHERE " +
                 equalValues(columnCount, "r", "l") + ")");
}

std::string QueryPlan::productStep(const std::string& left, int leftColumns,
                                   const std::string& right, int rightColumns) {
  std::string columns = shiftedColumns("a", leftColumns, 0);
  std::string more = shiftedColumns("b", rightColumns, leftColumns);
  if (!columns.empty() && !more.empty()) columns += ", ";
  columns += more;
  return addStep("SELECT ROW_NUMBER() OVER (ORDER BY a.ord, b.ord) AS ord" +
                 (columns.empty() ? "" : ", " + columns) + " FROM " + left + " AS a CROSS JOIN " +
                 right + " AS b");
}
