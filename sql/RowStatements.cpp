// The statements that change rows: INSERT INTO (literal values, or the rows
// of an expression), UPDATE and DELETE FROM. Each row gets its place in
// relsh's order from the INSERT that adds it: the next number for a literal
// row; for the rows of an expression, the next range of numbers (see
// reserveOrds). The rows of a later INSERT always follow.
#include <charconv>
#include <iostream>
#include <sstream>

#include "language/Tokens.h"
#include "language/statements/WhereClause.h"
#include "sql/ConditionSql.h"
#include "sql/SqlMessages.h"
#include "sql/SqlText.h"
#include "sql/Translator.h"

namespace {
constexpr int kRowsPerInsert = 500;


void appendNumber(std::string& out, std::int64_t number) {
  char digits[24];
  std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, number);
  out.append(digits, written.ptr);
}

bool isIntegerColumn(const Relation& relation, int index) {
  return relation.getAttributes()[static_cast<std::size_t>(index)].getType() == "INTEGER";
}

struct Assignment {
  std::string column;
  std::optional<std::string> value;  // the token after "=", none without "="
};

// The assignments of UPDATE's SET clause, read as relsh reads them; nullopt
// when the list runs out before its ")". No "(" after SET: none.
std::optional<std::vector<Assignment>> readAssignments(TokenList& tokens) {
  std::vector<Assignment> assignments;
  if (!nextIs(tokens, "(")) return assignments;
  tokens.pop_front();
  while (!nextIs(tokens, ")")) {
    Assignment assignment{take(tokens), std::nullopt};
    if (tokens.empty()) return std::nullopt;
    if (nextIs(tokens, "=")) {
      tokens.pop_front();
      if (tokens.empty()) return std::nullopt;
      assignment.value = take(tokens);
    }
    if (nextIs(tokens, ",")) tokens.pop_front();
    assignments.push_back(std::move(assignment));
  }
  tokens.pop_front();
  return assignments;
}

// relsh changes a row only when every assignment names a column and fits its
// type (INTEGER columns take unquoted values, others quoted ones).
bool assignmentsFit(const std::vector<Assignment>& assignments, const Relation& target) {
  for (const Assignment& assignment : assignments) {
    int index = target.attributeIndex(assignment.column);
    if (!assignment.value || index < 0) return false;
    if (isIntegerColumn(target, index) == isQuoted(*assignment.value)) return false;
  }
  return true;
}

// The condition's chain when every comparison of it tests rows; relsh's
// UPDATE and DELETE refuse any other condition.
std::optional<std::vector<SqlLink>> testableCondition(const WhereClause& where,
                                                      const Relation& target) {
  std::optional<std::vector<SqlLink>> chain = readSqlCondition(where.condition, target);
  if (!chain || !everyComparisonTests(*chain)) return std::nullopt;
  return chain;
}

// The value each changed column ends with (a later assignment to a column
// wins), as an SQL literal and its reading; nullopt for unchanged columns.
struct NewValue {
  std::string literal;
  std::string reading;
};
std::vector<std::optional<NewValue>> newValues(const std::vector<Assignment>& assignments,
                                               const Relation& target, const Dialect& dialect,
                                               bool& held) {
  std::vector<std::optional<NewValue>> values(target.getAttributes().size());
  held = true;
  for (const Assignment& assignment : assignments) {
    int index = target.attributeIndex(assignment.column);
    std::string_view token = *assignment.value;
    std::string_view value = isIntegerColumn(target, index) ? token : literalValue(token);
    std::optional<std::string> literal = stringLiteral(value, dialect);
    if (!literal) held = false;
    values[static_cast<std::size_t>(index)] =
        NewValue{literal.value_or("''"), integerReadingLiteral(value)};
  }
  return values;
}

// WHERE's tail as relsh reads it; its own message is relsh's to write.
WhereClause readWhere(TokenList& tokens, DBEngine& engine) {
  std::ostringstream scratch;
  std::streambuf* saved = std::cout.rdbuf(scratch.rdbuf());
  WhereClause where = readWhereClause(tokens, engine);
  std::cout.rdbuf(saved);
  return where;
}
}  // namespace

void SqlTranslator::translateInsert(const TokenList& tokens, std::string& out) {
  if (tokens.size() > 5 && tokens[1] == "INTO" && shadow.isRelation(tokens[2]) &&
      tokens[3] == "VALUES" && tokens[4] == "FROM" && tokens[5] == "RELATION") {
    return translateInsertRows(tokens, out);
  }
  if (runOnCatalogue(tokens, out, true, true) != Ran::Done) return;
  addInsertedRow(out);
}

void SqlTranslator::addInsertedRow(std::string& out) {
  // relsh has put the row into every relation it inserts it into: the row is
  // written as SQL from the first of them, then taken out of all of them
  // again, so that the catalogue stays without rows.
  insertTargets.clear();
  for (std::size_t index = 0; index < shadow.catalogue().size(); ++index) {
    if (shadow.catalogue()[index].getRowCount() > 0) insertTargets.push_back(index);
  }
  if (insertTargets.empty()) return;
  if (insertTargets != pendingTargets || pendingCount == kRowsPerInsert) flushInserts(out);
  pendingTargets.swap(insertTargets);
  // One target (the usual case) gets its rows written straight into `out`,
  // behind "INSERT INTO name VALUES "; several share one list of rows.
  bool direct = pendingTargets.size() == 1;
  std::string& rows = direct ? out : pendingRows;
  std::size_t mark = rows.size();
  if (pendingCount == 0 && direct) {
    out.append("INSERT INTO ").append(tables[pendingTargets.front()].name).append(" VALUES ");
  }
  if (pendingCount > 0) rows += ",\n  ";
  bool held = writeRow(shadow.catalogue()[pendingTargets.front()], 0, rows);
  for (std::size_t index : pendingTargets) {
    auto& relation = const_cast<Relation&>(shadow.catalogue()[index]);
    for (Attribute& column : relation.mutableAttributes()) column.clearAllValues();
  }
  if (held) {
    ++pendingCount;
    return;
  }
  rows.resize(mark);  // the row, and the INSERT's head when it was the first
  if (pendingCount == 0) pendingTargets.clear();
  refuse(out, msg::kSqlValueNotHeld);
}

// Appends "(ord, 'value', reading, ...)" for `row` of `relation`.
bool SqlTranslator::writeRow(const Relation& relation, int row, std::string& rows) {
  rows += '(';
  appendNumber(rows, ++lastOrd);
  for (const Attribute& column : relation.getAttributes()) {
    CellText value = column.cell(row);
    rows += ", ";
    if (relsh) {
      if (!appendRelshCell(rows, value, column, dialect)) return false;
      continue;
    }
    if (!appendStringLiteral(rows, value, dialect)) return false;
    rows += ", ";
    appendIntegerReading(rows, value);
  }
  rows += ')';
  return true;
}

// INSERT INTO name VALUES FROM RELATION expression: every relation of the
// name with as many columns as the value gets its rows. The first relation of
// the name, the only one an expression can read, gets them last.
void SqlTranslator::translateInsertRows(const TokenList& tokens, std::string& out) {
  QueryPlan plan;
  std::optional<Written> written = writeExpression(tokens.slice(6, tokens.size()), plan);
  if (runOnCatalogue(tokens, out) != Ran::Done || !written) return;
  if (!written->refusal.empty()) return refuse(out, written->refusal);
  int width = written->value.schema.getSize();
  if (width == 0) return;  // no columns, no rows
  std::string select = "SELECT " + reserveOrds() + " AS ord, " + stepColumns(width) + " FROM " +
                       written->value.step;
  std::string sql = plan.render(select);
  for (std::size_t index = shadow.catalogue().size(); index-- > 0;) {
    const Relation& target = shadow.catalogue()[index];
    if (target.getTableName() != tokens[2] || target.getSize() != width) continue;
    emit(out, "INSERT INTO " + tables[index].name + " " + sql + ";\n");
  }
}

// UPDATE name SET ( column = value ... ) [ WHERE ( condition ) ]: the first
// relation of the name, when relsh changes it.
void SqlTranslator::translateUpdate(const TokenList& tokens, std::string& out) {
  TokenList rest = tokens.slice(1, tokens.size());
  const Relation* target = shadow.findRelation(rest.front());
  rest.pop_front();
  std::optional<std::vector<Assignment>> assignments;
  WhereClause where;
  if (target != nullptr && nextIs(rest, "SET")) {
    rest.pop_front();
    assignments = readAssignments(rest);
    if (assignments) where = readWhere(rest, shadow);
  }
  std::optional<std::vector<SqlLink>> chain;
  if (where.form == WhereClause::Form::Condition) chain = testableCondition(where, *target);
  bool changes = assignments && !assignments->empty() && assignmentsFit(*assignments, *target) &&
                 (where.form == WhereClause::Form::EveryRow || chain);
  if (runOnCatalogue(tokens, out) != Ran::Done || !changes) return;
  const SqlTable& table = tables[static_cast<std::size_t>(shadow.catalogueIndex(target))];
  ConditionWriter condition(table.columns, dialect);
  std::string predicate = chain ? condition.predicate(*chain) : "1 = 1";
  bool held = false;
  std::vector<std::optional<NewValue>> values = newValues(*assignments, *target, dialect, held);
  if (!held || !condition.refusal.empty()) return refuse(out, msg::kSqlValueNotHeld);
  if (dialect.rebuildOnChange) {
    std::string select = "SELECT ord";
    for (std::size_t i = 0; i < values.size(); ++i) {
      const SqlColumn& column = table.columns[i];
      if (!values[i]) {
        select += ", " + column.text + ", " + column.reading;
        continue;
      }
      select += ", CASE WHEN " + predicate + " THEN " + values[i]->literal + " ELSE " +
                column.text + " END AS " + column.text + ", CASE WHEN " + predicate + " THEN " +
                values[i]->reading + " ELSE " + column.reading + " END AS " + column.reading;
    }
    return rebuildTable(table, select + " FROM " + table.name, out);
  }
  std::string set;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!values[i]) continue;
    set += (set.empty() ? "" : ", ") + table.columns[i].text + " = " + values[i]->literal + ", " +
           table.columns[i].reading + " = " + values[i]->reading;
  }
  std::string filter = chain ? " WHERE " + predicate : "";
  emit(out, "UPDATE " + table.name + " SET " + set + filter + ";\n");
}

// DELETE FROM name [ WHERE ( condition ) ]: from the first relation of the
// name, when relsh removes rows.
void SqlTranslator::translateDelete(const TokenList& tokens, std::string& out) {
  TokenList rest = tokens.slice(1, tokens.size());
  const Relation* target = nullptr;
  WhereClause where;
  if (nextIs(rest, "FROM") && rest.size() > 1) {
    rest.pop_front();
    target = shadow.findRelation(take(rest));
    if (target != nullptr) where = readWhere(rest, shadow);
  }
  std::optional<std::vector<SqlLink>> chain;
  if (where.form == WhereClause::Form::Condition) chain = testableCondition(where, *target);
  bool removes = target != nullptr && (where.form == WhereClause::Form::EveryRow || chain);
  if (runOnCatalogue(tokens, out) != Ran::Done || !removes) return;
  const SqlTable& table = tables[static_cast<std::size_t>(shadow.catalogueIndex(target))];
  ConditionWriter condition(table.columns, dialect);
  std::string predicate = chain ? condition.predicate(*chain) : "1 = 1";
  if (!condition.refusal.empty()) return refuse(out, condition.refusal);
  if (dialect.rebuildOnChange) {
    return rebuildTable(table, "SELECT * FROM " + table.name + " WHERE CASE WHEN " + predicate +
                                   " THEN 0 ELSE 1 END = 1", out);
  }
  emit(out, "DELETE FROM " + table.name + (chain ? " WHERE " + predicate : "") + ";\n");
}
