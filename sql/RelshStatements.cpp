// The relsh language's statements in SQL. Each statement is parsed with
// relsh's parser, its expression bound against the translator's catalogue
// into a plan (written as SQL from there), and the statement is then run on
// that catalogue by relsh's own statement functions, rows left out: whether
// relsh reports an error, and so changes nothing, and which relations it
// makes, replaces or removes, is what relsh itself decides. The diagnostics
// it reports become comments under the statement.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

#include "engine/FileName.h"
#include "language/LanguageMessages.h"
#include "language/relsh/Runner.h"
#include "language/relsh/Statement.h"
#include "language/statements/InsertFastPath.h"
#include "plan/Binder.h"
#include "sql/BoundConditionSql.h"
#include "sql/PlanSql.h"
#include "sql/SqlMessages.h"
#include "sql/SqlText.h"
#include "sql/Translator.h"
#include "storage/Decimal.h"
#include "storage/NullCell.h"

namespace {
std::string_view severityWord(Severity severity) {
  switch (severity) {
    case Severity::Error: return "error";
    case Severity::Warning: return "warning";
    case Severity::Note: break;
  }
  return "note";
}

// The statement on one line: its tokens, a blank where the text had white
// space or a comment between them.
std::string oneLine(std::string_view text, std::span<const LexToken> tokens) {
  std::string line;
  for (std::size_t i = 0; i < tokens.size() && tokens[i].kind != TokenKind::End; ++i) {
    if (i > 0 && tokens[i].span.begin > tokens[i - 1].span.end) line.push_back(' ');
    line.append(text.substr(tokens[i].span.begin, tokens[i].span.end - tokens[i].span.begin));
  }
  return line;
}

// The cell text relsh stores in `column` for a value the statement checked
// already.
std::string cellOf(const SyntaxValue& value, const Attribute& column) {
  if (value.kind == SyntaxValue::Kind::Null) return std::string(kNullCell);
  if (column.isDecimal()) {
    std::int64_t scaled = 0;
    readDecimal(value.text, column.decimalType(), scaled);
    return printDecimal(scaled, column.decimalType().scale);
  }
  if (value.kind != SyntaxValue::Kind::Integer) return value.text;
  std::string_view digits = value.text;
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  std::int64_t number = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return std::to_string(number);
}

bool isBeingReplayed(const std::vector<std::string>& open, const std::string& file) {
  return std::find(open.begin(), open.end(), file) != open.end();
}
}  // namespace

bool SqlTranslator::translateRelshLine(const std::string& line, std::string& out) {
  if (pendingText.empty() && !line.empty() && line.front() == '.') {
    refuse(out, msg::kSqlShellCommand);
    return false;
  }
  if (pendingText.empty() && line.find_first_not_of(" \t\n\v\f\r") == std::string::npos) return true;
  pendingText += line;
  pendingText += '\n';
  pendingEnd.feed(line);
  if (!pendingEnd.complete()) return true;
  return endText(out);
}

bool SqlTranslator::endText(std::string& out) {
  if (!relsh || pendingText.empty() || !ended.empty()) return ended.empty();
  std::string text = std::move(pendingText);
  pendingText.clear();
  pendingEnd.reset();
  text.pop_back();
  translateRelshText(text, out);
  return ended.empty();
}

void SqlTranslator::translateRelshText(const std::string& text, std::string& out) {
  // The common INSERT line, read as relsh reads it: by its fast path.
  if (text.starts_with("INSERT INTO ") && text.find('\n') == std::string::npos) {
    clearCatalogueRows();
    if (runRelshInsert(text, shadow, [](std::string_view, DBEngine&) { return true; })) {
      writeDiagnostics(out);
      return addInsertedRow(out);
    }
  }
  Lexed lexed = lex(text);
  std::span<const LexToken> tokens = lexed.tokens;
  std::size_t begin = 0;
  while (ended.empty() && begin < tokens.size() && tokens[begin].kind != TokenKind::End) {
    std::size_t end = begin;
    while (tokens[end].kind != TokenKind::End && !(tokens[end].kind == TokenKind::Symbol && tokens[end].text == ";")) {
      ++end;
    }
    bool empty = end == begin && tokens[end].kind == TokenKind::Symbol;  // a lone ";"
    if (!empty) translateRelshStatement(text, tokens.subspan(begin, end - begin + 1), lexed.errors, out);
    begin = end + 1;
  }
}

// A statement that relsh gave up while it ran (the engine halted) failed.
void SqlTranslator::settleRun(StatementRun& run) {
  std::optional<int> halt = shadow.endHalt();
  if (halt && *halt != 0) run.failed = true;
}

// A statement ran on relations without rows may leave one (a grouping of no
// rows has a row); the next statement starts from none.
void SqlTranslator::clearCatalogueRows() {
  for (const Relation& relation : shadow.catalogue()) {
    if (relation.getRowCount() == 0) continue;
    for (Attribute& column : const_cast<Relation&>(relation).mutableAttributes()) column.clearAllValues();
  }
}

void SqlTranslator::writeDiagnostics(std::string& out) {
  if (reported.diagnostics.empty()) return;
  flushInserts(out);
  for (const Diagnostic& diagnostic : reported.diagnostics) {
    out += msg::sqlDiagnosticComment(severityWord(diagnostic.severity), commentText(diagnostic.text));
  }
  reported.diagnostics.clear();
}

void SqlTranslator::translateRelshStatement(std::string_view text, std::span<const LexToken> tokens,
                                            const std::vector<LexError>& lexErrors, std::string& out) {
  clearCatalogueRows();
  StatementRun run{shadow, text};
  Span whole{tokens.front().span.begin, tokens.back().span.end};
  for (const LexError& error : lexErrors) {
    if (error.span.begin >= whole.begin && error.span.begin < std::max(whole.end, whole.begin + 1)) {
      run.error(error.span, error.text);
    }
  }
  std::optional<Statement> statement;
  if (!run.failed) {
    TokenCursor cursor{tokens, 0, {}, 0};
    statement = parseStatement(cursor);
    for (const LexError& error : cursor.errors) run.error(error.span, error.text);
  }
  bool literalInsert = statement && statement->kind == StatementKind::InsertValues;
  if (!literalInsert) emit(out, msg::sqlStatementComment(commentText(oneLine(text, tokens))));
  if (!statement || run.failed) return writeDiagnostics(out);

  std::optional<WrittenPlan> written;
  if (statement->expression) written = writePlan(*statement->expression);
  // What the SQL cannot follow is refused before the statement runs on the
  // catalogue, whose rows are not relsh's.
  if (written && written->value && !written->refusal.empty()) return refuse(out, written->refusal);
  const std::string& name = statement->name.text;
  std::ptrdiff_t index = shadow.catalogueIndex(shadow.findRelation(name));
  switch (statement->kind) {
    case StatementKind::Create:
      runCreate(*statement, run);
      settleRun(run);
      writeDiagnostics(out);
      if (!run.failed) createTable(shadow.catalogue().back(), out);
      return;
    case StatementKind::InsertValues:
      runInsertValues(*statement, run);
      settleRun(run);
      // A literal INSERT is echoed only when relsh refuses it: a load file is mostly them.
      if (run.failed) emit(out, msg::sqlStatementComment(commentText(oneLine(text, tokens))));
      writeDiagnostics(out);
      if (!run.failed) addInsertedRow(out);
      return;
    case StatementKind::InsertRelation:
      return relshInsertRows(*statement, *written, run, out);
    case StatementKind::Update:
    case StatementKind::Delete:
      return relshChange(*statement, run, out);
    case StatementKind::Show:
      for (const BindError& error : written->errors) run.error(error.span, error.text);
      writeDiagnostics(out);
      if (written->value) emit(out, showSelect(written->plan, *written->value));
      return;
    case StatementKind::Query:
      return relshQuery(*statement, *written, index, run, out);
    case StatementKind::Close:
      runClose(*statement, run);
      settleRun(run);
      writeDiagnostics(out);
      if (!run.failed) dropTable(static_cast<std::size_t>(index), out);
      return;
    case StatementKind::Open:
      return relshOpen(name, out);
    case StatementKind::Save:
      return relshSave(statement->name, run, out);
    case StatementKind::Exit:
      return end(out, msg::kSqlEndsAtExit);
  }
}

SqlTranslator::WrittenPlan SqlTranslator::writePlan(const SyntaxNode& expression) {
  WrittenPlan written;
  written.plan.nullsEqual = true;  // the relsh language's NULL
  BoundPlan bound = bindExpression(expression, shadow);
  written.errors = std::move(bound.errors);
  if (bound.plan) {
    PlanWriter writer(shadow, tables, dialect, written.plan);
    written.value = writer.walk(*bound.plan);
    written.refusal = writer.refusal;
  }
  return written;
}

// name <- expression: a new table, or the table of the stored relation of
// the name, whose place the result takes.
void SqlTranslator::relshQuery(const Statement& statement, const WrittenPlan& written, std::ptrdiff_t index,
                               StatementRun& run, std::string& out) {
  runQuery(statement, run);
  settleRun(run);
  writeDiagnostics(out);
  if (run.failed || !written.value) return;
  if (index < 0) {
    SqlTable table = newTable(shadow.catalogue().back());
    emit(out, "CREATE TABLE " + table.name + " AS " + written.plan.render(storingSelect(table, written.value->step)) +
                  ";\n");
    tables.push_back(std::move(table));
    return;
  }
  auto at = static_cast<std::size_t>(index);
  SqlTable table = tableNamed(tables[at].name, shadow.catalogue()[at]);
  rebuildTable(table, written.plan.render(storingSelect(table, written.value->step)), out);
  tables[at] = std::move(table);
}

// INSERT INTO name VALUES FROM RELATION expression: the rows after the
// target's own, in their order.
void SqlTranslator::relshInsertRows(const Statement& statement, const WrittenPlan& written, StatementRun& run,
                                    std::string& out) {
  std::ptrdiff_t index = shadow.catalogueIndex(shadow.findRelation(statement.name.text));
  runInsertRelation(statement, run);
  settleRun(run);
  writeDiagnostics(out);
  if (run.failed || !written.value || index < 0) return;
  int width = written.value->schema.getSize();
  if (width == 0) return;  // no columns, no rows
  std::string select =
      "SELECT " + reserveOrds() + " AS ord, " + stepColumns(width) + " FROM " + written.value->step;
  emit(out, "INSERT INTO " + tables[static_cast<std::size_t>(index)].name + " " + written.plan.render(select) + ";\n");
}

// UPDATE and DELETE FROM: the rows the condition holds for (every row
// without one), when relsh reports no error.
void SqlTranslator::relshChange(const Statement& statement, StatementRun& run, std::string& out) {
  const Relation* target = shadow.findRelation(statement.name.text);
  std::ptrdiff_t index = shadow.catalogueIndex(target);
  if (statement.kind == StatementKind::Update) {
    runUpdate(statement, run);
    settleRun(run);
  } else {
    runDelete(statement, run);
    settleRun(run);
  }
  writeDiagnostics(out);
  if (run.failed || target == nullptr) return;
  const SqlTable& table = tables[static_cast<std::size_t>(index)];
  std::string predicate = "1 = 1";
  if (statement.where) {
    std::vector<BindError> errors;
    std::optional<BoundCondition> condition = bindCondition(*statement.where, target->getAttributes(), errors);
    if (!condition) return;  // cannot be: relsh reported no error
    BoundConditionWriter writer(table.columns, dialect);
    predicate = writer.predicate(*condition);
    if (!writer.refusal.empty()) return refuse(out, writer.refusal);
  }
  if (statement.kind == StatementKind::Delete) {
    if (dialect.rebuildOnChange) {
      return rebuildTable(table, "SELECT * FROM " + table.name + " WHERE CASE WHEN " + predicate +
                                     " THEN 0 ELSE 1 END = 1", out);
    }
    return emit(out, "DELETE FROM " + table.name + (statement.where ? " WHERE " + predicate : "") + ";\n");
  }
  // A later assignment to a column wins, as relsh applies them in order.
  std::vector<std::optional<std::pair<std::string, std::string>>> values(table.columns.size());
  for (const Assignment& assignment : statement.assignments) {
    auto at = static_cast<std::size_t>(target->attributeIndex(assignment.column.text));
    std::string sql;
    if (!appendRelshCell(sql, cellOf(assignment.value, target->getAttributes()[at]), target->getAttributes()[at],
                         dialect)) {
      return refuse(out, msg::kSqlValueNotHeld);
    }
    std::size_t comma = sql.rfind(", ");
    values[at] = {{sql.substr(0, comma), sql.substr(comma + 2)}};
  }
  if (dialect.rebuildOnChange) {
    std::string select = "SELECT ord";
    for (std::size_t i = 0; i < values.size(); ++i) {
      const SqlColumn& column = table.columns[i];
      if (!values[i]) {
        select += ", " + column.text + ", " + column.reading;
        continue;
      }
      select += ", CASE WHEN " + predicate + " THEN " + values[i]->first + " ELSE " + column.text + " END AS " +
                column.text + ", CASE WHEN " + predicate + " THEN " + values[i]->second + " ELSE " +
                column.reading + " END AS " + column.reading;
    }
    return rebuildTable(table, select + " FROM " + table.name, out);
  }
  std::string set;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (!values[i]) continue;
    set += (set.empty() ? "" : ", ") + table.columns[i].text + " = " + values[i]->first + ", " +
           table.columns[i].reading + " = " + values[i]->second;
  }
  if (set.empty()) return;
  emit(out, "UPDATE " + table.name + " SET " + set + (statement.where ? " WHERE " + predicate : "") + ";\n");
}

// SAVE: relsh's statement file, which the SQL engine has no use for; relsh
// passes it over while OPEN replays a file.
void SqlTranslator::relshSave(const SyntaxWord& name, StatementRun& run, std::string& out) {
  if (!openFiles.empty()) {
    run.warning(name.span, msg::saveInReplayPassedOver(name.text));
  } else if (!isWorkingDirectoryName(name.text)) {
    run.error(name.span, msg::notInWorkingDirectory("SAVE", name.text));
  } else {
    savedNames.insert(name.text);
  }
  writeDiagnostics(out);
  if (!run.failed && openFiles.empty()) emit(out, std::string(msg::kSqlSaveComment));
}

// OPEN: the file's statements in their place, as relsh replays them.
void SqlTranslator::relshOpen(const std::string& name, std::string& out) {
  auto says = [&](std::string text) {
    reported.diagnostics.push_back({Severity::Error, 0, std::move(text)});
    writeDiagnostics(out);
  };
  if (!isWorkingDirectoryName(name)) return says(msg::notInWorkingDirectory("OPEN", name));
  std::string file = statementFileName(name);
  if (isBeingReplayed(openFiles, file)) return says(msg::openBeingReplayed(file));
  if (savedNames.count(name) > 0) return refuse(out, msg::kSqlOpenOfSavedFile);
  int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return says(msg::openCannotRead(file, std::strerror(errno)));
  emit(out, msg::sqlOpenComment(file));
  openFiles.push_back(file);
  LineReader lines(descriptor);
  translateRelshLines(lines, out);
  openFiles.pop_back();
  close(descriptor);
  if (ended.empty()) emit(out, msg::sqlOpenEndComment(file));
}

// The statements of a file, each as soon as its ";" is read.
void SqlTranslator::translateRelshLines(LineReader& lines, std::string& out) {
  std::string line;
  std::string pending;
  StatementEnd end;
  while (ended.empty() && lines.next(line)) {
    if (lines.lineDropped()) continue;
    pending += line;
    pending += '\n';
    end.feed(line);
    if (!end.complete()) continue;
    end.reset();
    pending.pop_back();
    translateRelshText(pending, out);
    pending.clear();
  }
  if (ended.empty() && !end.empty()) translateRelshText(pending, out);
}
