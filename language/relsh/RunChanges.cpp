// The statements that change stored relations: CREATE TABLE, INSERT INTO,
// UPDATE and DELETE FROM. Each checks everything first and changes nothing
// unless every check passed.
#include <algorithm>
#include <unordered_set>

#include "engine/MemoryLimit.h"
#include "language/LanguageMessages.h"
#include "language/relsh/RelshMessages.h"
#include "language/relsh/Runner.h"
#include "language/statements/ColumnRebuild.h"
#include "language/statements/InsertDiagnostics.h"
#include "plan/Binder.h"
#include "plan/Executor.h"
#include "plan/RowFilter.h"
#include "storage/NullCell.h"

namespace {

// The value as it stands in the statement, for messages.
std::string writtenValue(const SyntaxValue& value) {
  return value.kind == SyntaxValue::Kind::Text ? "\"" + value.text + "\"" : value.text;
}

// A number in quotes is of kind Text and so is no number here; decimalCell and cellFor both rely
// on that to refuse it for a DECIMAL column.
bool isNumber(const SyntaxValue& value) {
  return value.kind == SyntaxValue::Kind::Integer || value.kind == SyntaxValue::Kind::Decimal;
}

// Gives the cell of a DECIMAL column, or nullopt with the error reported. Anything but an unquoted
// number counts as NotANumber without being read.
std::optional<std::string> decimalCell(const Attribute& column, const SyntaxValue& value, StatementRun& run) {
  std::int64_t scaled = 0;
  DecimalRead read = isNumber(value) ? readDecimal(value.text, column.decimalType(), scaled) : DecimalRead::NotANumber;
  // The cell is printed from the number read, at the column's scale, rather than copied from the
  // statement, so that different spellings of a number do not become different cells.
  if (read == DecimalRead::Ok) return printDecimal(scaled, column.decimalType().scale);
  DecimalType type = column.decimalType();
  run.error(value.span, msg::decimalColumnValue(column.getName(), column.typeLine(), type.precision - type.scale,
                                                type.scale, writtenValue(value), read == DecimalRead::NotANumber));
  return std::nullopt;
}

// The cell `value` gives a column, or nullopt with the error reported.
std::optional<std::string> cellFor(const Attribute& column, const SyntaxValue& value, StatementRun& run) {
  // NULL is settled before the column's type is looked at, since it fits every type; only a key
  // column refuses it.
  if (value.kind == SyntaxValue::Kind::Null && column.isKey()) {
    run.error(value.span, msg::nullInKey(column.getName()));
    return std::nullopt;
  }
  if (value.kind == SyntaxValue::Kind::Null) return std::string(kNullCell);
  if (column.isDecimal()) return decimalCell(column, value, run);
  bool integer = value.kind == SyntaxValue::Kind::Integer;
  if (column.isInteger() && !integer) {
    run.error(value.span, msg::integerColumnValue(column.getName(), writtenValue(value)));
    return std::nullopt;
  }
  // A bare word is refused along with numbers, so that a forgotten pair of quotes is reported and
  // not stored as text.
  if (!column.isInteger() && (isNumber(value) || value.kind == SyntaxValue::Kind::Name)) {
    run.error(value.span, msg::textColumnValue(column.getName(), column.typeLine(), value.text));
    return std::nullopt;
  }
  // An integer is kept as the number's one print ("+5" is 5, "007" is 7), so
  // that equal numbers are equal cells, for joins and groups as for conditions.
  if (integer) return std::to_string(std::stoll(value.text.front() == '+' ? value.text.substr(1) : value.text));
  // NULL is kept as a zero byte, so a text holding one could be confused with it.
  if (value.text.find('\0') != std::string::npos) {
    run.error(value.span, std::string(msg::kZeroByteInText));
    return std::nullopt;
  }
  return value.text;
}

// Compares column by column in order: INTEGER pairs only with INTEGER, and the decimal types must
// be equal. Names and keys play no part. The size test comes first because the loop indexes both
// lists by the target's length.
bool kindsAgree(const std::vector<Attribute>& target, const std::vector<Attribute>& given) {
  if (target.size() != given.size()) return false;
  for (std::size_t i = 0; i < target.size(); ++i) {
    if (target[i].isInteger() != given[i].isInteger() || target[i].decimalType() != given[i].decimalType()) {
      return false;
    }
  }
  return true;
}

// The rows of `target` that `where` selects; every row without a WHERE.
std::optional<std::vector<std::uint32_t>> chosenRows(const Statement& statement, const Relation& target,
                                                     StatementRun& run) {
  std::vector<std::uint32_t> rows;
  // Without a WHERE the list is simply every index: a relation of 3 rows gives 0, 1, 2.
  if (!statement.where) {
    rows.resize(static_cast<std::size_t>(target.getRowCount()));
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<std::uint32_t>(i);
    return rows;
  }
  std::vector<BindError> errors;
  std::optional<BoundCondition> condition = bindCondition(*statement.where, target.getAttributes(), errors);
  for (const BindError& error : errors) run.error(error.span, error.text);
  // nullopt means the condition could not be bound and its errors are reported; an empty list
  // means that it was bound and no row matched.
  if (!condition) return std::nullopt;
  return rowsWhere(*condition, target, run.engine.workers());
}

}  // namespace

// Gathers the errors of the name, the columns and the keys in one pass, without returning at the
// first, and creates the table only if there were none.
void runCreate(const Statement& statement, StatementRun& run) {
  if (run.engine.isRelation(statement.name.text)) run.error(statement.name.span, msg::relationInUse(statement.name.text));
  std::unordered_set<std::string> seen;
  std::vector<Attribute> columns;
  for (const ColumnDefinition& column : statement.columns) {
    if (!seen.insert(column.name.text).second) run.error(column.name.span, msg::columnTwice(column.name.text));
    // Columns start as non-key, because the keys stand in a list of their own that is applied
    // below. A repeated column is added as well, which does no harm as the run has failed by then.
    columns.emplace_back(column.name.text, column.type, false, column.size);
  }
  std::string names;
  for (const Attribute& column : columns) names += (names.empty() ? "" : ", ") + column.getName();
  // Each key column is replaced by a copy with the key flag set and the same name, type and size.
  for (const SyntaxWord& key : statement.keys) {
    auto column = std::find_if(columns.begin(), columns.end(),
                               [&](const Attribute& c) { return c.getName() == key.text; });
    if (column == columns.end()) {
      run.error(key.span, msg::keyIsNoColumn(key.text, names));
      continue;
    }
    *column = Attribute(column->getName(), column->getType(), true, column->getTypeSize());
  }
  if (run.failed) return;
  run.engine.createTable(statement.name.text, std::move(columns));
}

// Turns each value into a cell, then into a view, and inserts the row only when all of them were
// accepted.
void runInsertValues(const Statement& statement, StatementRun& run) {
  Relation* target = storedRelation(statement.name, run);
  if (target == nullptr) return;
  const std::vector<Attribute>& columns = target->getAttributes();
  if (statement.values.size() != columns.size()) {
    // At the first value too many, or at the last value of too few.
    const std::vector<SyntaxValue>& values = statement.values;
    // With 2 columns and 4 values the index is min(2, 3) = 2, the third value; with 3 columns and
    // 2 values it is min(3, 1) = 1, the second. The empty case is taken first because size() - 1
    // would wrap around.
    Span at = values.empty() ? statement.name.span
                             : values[std::min(columns.size(), values.size() - 1)].span;
    run.error(at, msg::valueCount(values.size(), columns.size(), target->getTableName()));
    return;
  }
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    std::optional<std::string> cell = cellFor(columns[i], statement.values[i], run);
    if (cell) cells.push_back(std::move(*cell));
  }
  // A refused value leaves `cells` shorter than the columns, so nothing below may match cells to
  // columns by index until this has passed.
  if (run.failed) return;
  // A value that stands in the statement as it is stored is viewed there, so
  // that a warning about it names its column.
  std::vector<std::string_view> views;
  // The number 7 is viewed in the statement, but 007 is stored as 7 and differs from the 0 found
  // there, so its view points into `cells`. That vector must therefore stay unchanged until the
  // insert is done.
  for (std::size_t i = 0; i < cells.size(); ++i) {
    Span span = statement.values[i].span;
    bool quoted = statement.values[i].kind == SyntaxValue::Kind::Text;
    // The span of a quoted value begins at its quote, which is not part of the cell.
    std::size_t begin = span.begin + (quoted ? 1 : 0);
    std::string_view written = begin + cells[i].size() <= run.text.size() ? run.text.substr(begin, cells[i].size()) : "";
    views.push_back(written == cells[i] ? written : std::string_view(cells[i]));
  }
  // Warnings are given before the row goes in, and the insert below runs either way.
  if (run.engine.diagnosing() && mayWarnOfRow(*target, views, run.engine)) warnOfRowProblems(*target, views, run.engine);
  run.engine.insertValues(target->getTableName(), views);
}

// The target is looked up and the expression bound before either is tested, so that errors in both
// are reported together. The kinds are compared before the plan is executed, so a mismatch costs
// no query.
void runInsertRelation(const Statement& statement, StatementRun& run) {
  Relation* target = storedRelation(statement.name, run);
  std::optional<PlanNode> plan = planOf(*statement.expression, run);
  if (target == nullptr || !plan) return;
  if (!kindsAgree(target->getAttributes(), plan->columns)) {
    run.error(statement.expression->span, msg::notCompatibleInsert(target->getTableName(), columnList(target->getAttributes()),
                                                                   columnList(plan->columns)));
    return;
  }
  std::optional<Operand> rows = execute(*plan, run.engine);
  if (!rows) return;
  // The rows may be the target's own: they are copied whole first, so that
  // each is added once (and a copy that memory refuses adds none).
  if (&rows->get() == target && refuseFailedAllocation(rows->mutableCopy(), run.engine)) return;
  run.engine.insertRows(target->getTableName(), rows->get());
}

void runUpdate(const Statement& statement, StatementRun& run) {
  Relation* target = storedRelation(statement.name, run);
  if (target == nullptr) return;
  std::vector<std::pair<std::size_t, std::string>> assignments;
  // A bad assignment does not end the loop: the later ones and the WHERE are still checked, and
  // run.failed stops the update before the first write.
  for (const Assignment& assignment : statement.assignments) {
    int index = target->attributeIndex(assignment.column.text);
    if (index < 0) {
      run.error(assignment.column.span, msg::noSuchColumn(assignment.column.text, target->getTableName(),
                                                          columnList(target->getAttributes())));
      continue;
    }
    std::optional<std::string> cell = cellFor(target->getAttributes()[static_cast<std::size_t>(index)], assignment.value, run);
    if (cell) assignments.emplace_back(static_cast<std::size_t>(index), std::move(*cell));
  }
  // The rows are chosen before any cell changes, so the condition sees the old values throughout,
  // even where an assignment sets the column it tests.
  std::optional<std::vector<std::uint32_t>> rows = chosenRows(statement, *target, run);
  if (run.failed || !rows) return;
  std::vector<Attribute>& columns = target->mutableAttributes();
  for (std::uint32_t row : *rows) {
    // Assignments are applied in the order written, so if a column is assigned twice the later
    // value stays.
    for (const auto& [column, cell] : assignments) columns[column].setValue(cell, static_cast<int>(row));
  }
}

void runDelete(const Statement& statement, StatementRun& run) {
  Relation* target = storedRelation(statement.name, run);
  if (target == nullptr) return;
  std::optional<std::vector<std::uint32_t>> rows = chosenRows(statement, *target, run);
  // With no row chosen the relation is left untouched and is not rebuilt.
  if (run.failed || !rows || rows->empty()) return;
  // One flag for each row, true for those to remove: rows 1 and 3 of 4 give false, true, false,
  // true.
  std::vector<bool> flags(static_cast<std::size_t>(target->getRowCount()), false);
  for (std::uint32_t row : *rows) flags[row] = true;
  if (!removeRows(*target, flags)) refuseOutOfMemory(run.engine);
}
