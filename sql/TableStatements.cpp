// The statements that make and remove tables, and SHOW: CREATE TABLE, CLOSE,
// queries (CREATE TABLE ... AS) and SHOW (a SELECT in relsh's order).
#include <iostream>
#include <sstream>

#include "language/ExpressionOperators.h"
#include "language/ExpressionReader.h"
#include "sql/ExpressionSql.h"
#include "sql/SqlMessages.h"
#include "sql/Translator.h"

namespace {
// "name type, name_n INTEGER, ...": a column's text and its reading.
// The relsh language's readings are 64-bit.
std::string columnDefinitions(const SqlTable& table, const Dialect& dialect, bool relsh) {
  std::string list = "ord BIGINT";
  for (const SqlColumn& column : table.columns) {
    list += ", " + column.text + " " + std::string(dialect.textType) + ", " + column.reading +
            (relsh ? " BIGINT" : " INTEGER");
  }
  return list;
}

bool hasKey(const Relation& relation) {
  for (const Attribute& attribute : relation.getAttributes()) {
    if (attribute.isKey()) return true;
  }
  return false;
}

// The value columns of a step, each under a name of `names` (relsh's column
// names as identifiers).
std::string namedValues(const Relation& schema) {
  SqlNameSet names;
  std::string list;
  for (std::size_t i = 0; i < schema.getAttributes().size(); ++i) {
    if (!list.empty()) list += ", ";
    list += "c" + std::to_string(i + 1) + " AS " + names.claim(schema.getAttributes()[i].getName());
  }
  return list;
}
}  // namespace

std::optional<SqlTranslator::Written> SqlTranslator::writeExpression(const TokenList& tokens,
                                                                     QueryPlan& plan) {
  std::ostringstream scratch;
  std::streambuf* saved = std::cout.rdbuf(scratch.rdbuf());
  ReadExpression read = readExpression(tokens, shadow);
  std::optional<Written> written;
  if (read.outcome == Outcome::Done) {
    ExpressionWriter writer(shadow, tables, dialect, plan);
    SqlRelation value = writer.walk(read.tree);
    written = Written{std::move(value), writer.refusal};
  }
  std::cout.rdbuf(saved);
  shadow.endHalt();
  return written;
}

// CREATE TABLE: a table of text columns, each with its reading; relsh's
// types stand in the echoed statement.
void SqlTranslator::translateCreate(const TokenList& tokens, std::string& out) {
  std::size_t before = shadow.catalogue().size();
  if (runOnCatalogue(tokens, out) != Ran::Done || shadow.catalogue().size() == before) return;
  createTable(shadow.catalogue().back(), out);
}

void SqlTranslator::createTable(const Relation& created, std::string& out) {
  SqlTable table = newTable(created);
  if (hasKey(created)) emit(out, std::string(msg::kSqlKeyNotDeclared));
  emit(out, "CREATE TABLE " + table.name + " (" + columnDefinitions(table, dialect, relsh) + ");\n");
  tables.push_back(std::move(table));
}

std::string SqlTranslator::storingSelect(const SqlTable& table, const std::string& step) {
  std::string select = "SELECT " + reserveOrds() + " AS ord";
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    std::string at = std::to_string(i + 1);
    select += ", c" + at + " AS " + table.columns[i].text + ", n" + at + " AS " +
              table.columns[i].reading;
  }
  return select + " FROM " + step;
}

void SqlTranslator::recreateCatalogue(const DBEngine& session, std::string& out) {
  for (const Relation& relation : session.catalogue()) {
    shadow.createTable(withoutRows(relation));
    SqlTable table = newTable(relation);
    emit(out, "CREATE TABLE " + table.name + " (" + columnDefinitions(table, dialect, relsh) + ");\n");
    for (int row = 0; row < relation.getRowCount(); ++row) {
      std::string values;
      if (!writeRow(relation, row, values)) return refuse(out, msg::kSqlValueNotHeld);
      emit(out, "INSERT INTO " + table.name + " VALUES " + values + ";\n");
    }
    tables.push_back(std::move(table));
  }
}

// CLOSE: every relation of the name goes, the older ones too.
void SqlTranslator::translateClose(const TokenList& tokens, std::string& out) {
  std::vector<std::size_t> closed;
  for (std::size_t index = 0; index < shadow.catalogue().size(); ++index) {
    if (shadow.catalogue()[index].getTableName() == tokens[1]) closed.push_back(index);
  }
  if (runOnCatalogue(tokens, out) != Ran::Done) return;
  for (auto index = closed.rbegin(); index != closed.rend(); ++index) dropTable(*index, out);
}

// name <- expression: the value as a new table. relsh keeps an older relation
// of the name beside it (lookups find the older one), so the new table gets
// a name of its own.
void SqlTranslator::translateQuery(const TokenList& tokens, std::string& out) {
  QueryPlan plan;
  std::optional<Written> written = writeExpression(tokens.slice(2, tokens.size()), plan);
  std::size_t before = shadow.catalogue().size();
  if (runOnCatalogue(tokens, out) != Ran::Done || shadow.catalogue().size() == before) return;
  if (!written) return;  // cannot be: relsh stores nothing when reading halts
  if (!written->refusal.empty()) return refuse(out, written->refusal);
  SqlTable table = newTable(shadow.catalogue().back());
  std::string select = storingSelect(table, written->value.step);
  emit(out, "CREATE TABLE " + table.name + " AS " + plan.render(select) + ";\n");
  tables.push_back(std::move(table));
}

std::string SqlTranslator::showSelect(const QueryPlan& plan, const SqlRelation& value) {
  if (value.schema.getSize() == 0) return std::string(msg::kSqlNoColumnsComment);
  return plan.render("SELECT " + namedValues(value.schema) + " FROM " + value.step + " ORDER BY ord") + ";\n";
}

// SHOW: the rows in relsh's order, under relsh's column names.
void SqlTranslator::translateShow(const TokenList& tokens, std::string& out) {
  TokenList rest = tokens.slice(1, tokens.size());
  bool stored = shadow.isRelation(rest.front()) &&
                (rest.size() < 2 || findInfixOperator(rest[1], shadow.settings()) == nullptr);
  QueryPlan plan;
  std::optional<Written> written;
  if (stored) {
    std::size_t index = static_cast<std::size_t>(
        shadow.catalogueIndex(shadow.findRelation(rest.front())));
    written = Written{{shadow.catalogue()[index], plan.tableStep(tables[index])}, {}};
  } else {
    written = writeExpression(rest, plan);
  }
  if (runOnCatalogue(tokens, out, false) != Ran::Done || !written) return;
  if (!written->refusal.empty()) return refuse(out, written->refusal);
  emit(out, showSelect(plan, written->value));
}
