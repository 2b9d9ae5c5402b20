// The line loop of the translation: each line runs on the translator's own
// catalogue (relsh's handlers, rows left out) with relsh's output captured,
// and the statement's SQL is written from what that run did. Messages relsh
// writes become comments under the statement.
#include "sql/Translator.h"

#include <iostream>

#include "language/InterpreterState.h"
#include "language/Parser.h"
#include "language/RenameJournal.h"
#include "language/Tokens.h"
#include "sql/SqlMessages.h"
#include "sql/SqlText.h"

namespace {
// Sends std::cout to `into` while it lives.
class CoutCapture {
 public:
  // rdbuf returns the buffer it replaces, and the destructor puts that one back, also when an
  // exception leaves the scope. Copies are ruled out because each copy would restore the buffer
  // once more.
  explicit CoutCapture(std::streambuf& into) : saved(std::cout.rdbuf(&into)) {}
  ~CoutCapture() { std::cout.rdbuf(saved); }
  CoutCapture(const CoutCapture&) = delete;
  CoutCapture& operator=(const CoutCapture&) = delete;

 private:
  std::streambuf* saved;
};

// Writes one comment per non-empty line, so "a\n\nb" gives two comments. A last line without a
// line feed still counts, as its end is then taken to be the end of the text.
void appendMessages(const std::string& text, std::string& out) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t end = text.find('\n', begin);
    if (end == std::string::npos) end = text.size();
    if (end > begin) out += msg::sqlMessageComment(commentText(text.substr(begin, end - begin)));
    begin = end + 1;
  }
}

// The literal rows of an INSERT are not echoed: a load file is mostly them.
bool isLiteralInsert(const TokenList& tokens) {
  // The size test comes first so that tokens[5] exists when it is read.
  return tokens.size() > 5 && tokens[0] == "INSERT" && tokens[5] == "(";
}

std::string_view dialectWord(DialectName name) {
  switch (name) {
    case DialectName::Sqlite:
      return "sqlite";
    case DialectName::Duckdb:
      return "duckdb";
    case DialectName::Postgres:
      return "postgres";
    case DialectName::Spark:
      return "spark";
    case DialectName::Portable:
      break;
  }
  return "sqlite, DuckDB and PostgreSQL";
}
}  // namespace

// Receives single characters, as this buffer sets up no put area of its own. An eof argument
// stores nothing, and not_eof turns it into another value, since returning eof would tell the
// stream that the write failed.
SqlTranslator::Captured::int_type SqlTranslator::Captured::overflow(int_type c) {
  if (!traits_type::eq_int_type(c, traits_type::eof())) text += traits_type::to_char_type(c);
  return traits_type::not_eof(c);
}

std::streamsize SqlTranslator::Captured::xsputn(const char* bytes, std::streamsize count) {
  text.append(bytes, static_cast<std::size_t>(count));
  return count;
}

// With EndStatement a halt becomes a status that runOnCatalogue collects through endHalt. The
// diagnostics pointer leads to this object's own member, so it is good only while the translator
// stays where it was built.
SqlTranslator::SqlTranslator(Dialect dialect, bool extensions) : dialect(dialect), relsh(extensions) {
  shadow.settings().exitPolicy = ExitPolicy::EndStatement;
  shadow.settings().traces = false;
  shadow.settings().extensions = extensions;
  if (relsh) shadow.settings().diagnostics = &reported;
}

// Adds to `shadow` and `tables` in the same step, because a relation and its table are matched by
// index alone. No SQL is written, as the tables exist already.
void SqlTranslator::adoptCatalogue(const DBEngine& session) {
  for (const Relation& relation : session.catalogue()) {
    shadow.createTable(relation.withRows(relation.getTableName(), {}));
    tables.push_back(newTable(relation));
  }
}

std::string SqlTranslator::header() const {
  if (relsh) return msg::sqlRelshScriptHeader(dialectWord(dialect.name));
  return msg::sqlScriptHeader(dialectWord(dialect.name));
}

bool SqlTranslator::translateLine(const std::string& line, std::string& out) {
  if (!ended.empty()) return false;
  if (relsh) return translateRelshLine(line, out);
  if (!line.empty() && line.front() == '.') {
    refuse(out, msg::kSqlShellCommand);
    return false;
  }
  TokenList tokens = tokenize(line);
  if (tokens.empty()) return true;
  // emit closes the INSERT being gathered. A literal INSERT skips this call, so its rows can still
  // join those held back from the lines before it.
  if (!isLiteralInsert(tokens)) emit(out, msg::sqlStatementComment(commentText(line)));
  if (tokens.back() != ";") {
    (void)runOnCatalogue(tokens, out);
    return true;
  }
  // The keywords are tried before the "<-" form, so a line that starts with SHOW goes to
  // translateShow even when its second token is "<-".
  std::string_view first = tokens.front();
  if (first == "INSERT") {
    translateInsert(tokens, out);
  } else if (first == "CREATE") {
    translateCreate(tokens, out);
  } else if (first == "DELETE") {
    translateDelete(tokens, out);
  } else if (first == "UPDATE") {
    translateUpdate(tokens, out);
  } else if (first == "SHOW") {
    translateShow(tokens, out);
  } else if (first == "OPEN") {
    translateOpen(tokens, out);
  } else if (first == "SAVE") {
    translateSave(tokens, out);
  } else if (first == "CLOSE") {
    translateClose(tokens, out);
  } else if (tokens.size() >= 2 && tokens[1] == "<-") {
    translateQuery(tokens, out);
  } else {
    (void)runOnCatalogue(tokens, out);  // EXIT, or not a statement: the program ends
  }
  return ended.empty();
}

// Runs one line with std::cout captured, then turns the halt status into a result: none is Done,
// kAbandonStatement gives up this statement only, 0 ends the translation as EXIT, and any other
// value ends it as a fatal error.
SqlTranslator::Ran SqlTranslator::runOnCatalogue(const TokenList& tokens, std::string& out,
                                                 bool keepMessages, bool keepRows) {
  captured.text.clear();
  std::size_t journalMark = interpreterState(shadow).renameJournal.size();
  {
    CoutCapture capture(captured);
    par_line(tokens, shadow);
  }
  // Undoing has to come before dropRenamesSince, which discards the journal entries the undo works
  // from. Entries older than the mark are left to whoever made them.
  if (shadow.halted()) undoRenamesSince(shadow, journalMark);
  dropRenamesSince(shadow, journalMark);
  std::optional<int> status = shadow.endHalt();
  if (!keepRows) {
    for (const Relation& relation : shadow.catalogue()) {
      if (relation.getRowCount() == 0) continue;
      for (Attribute& column : const_cast<Relation&>(relation).mutableAttributes()) column.clearAllValues();
    }
  }
  // The held-back rows are closed first, because a message appended now would otherwise land
  // inside their unfinished INSERT.
  if (keepMessages && !captured.text.empty()) {
    flushInserts(out);
    appendMessages(captured.text, out);
  }
  if (!status) return Ran::Done;
  if (*status == DBEngine::kAbandonStatement) return Ran::Abandoned;
  end(out, *status == 0 ? msg::kSqlEndsAtExit : msg::kSqlEndsAtFatal);
  return Ran::Ended;
}

// SQL other than gathered rows should go through here: flushing first keeps the script in the
// program's order and ends an open INSERT before new text follows.
void SqlTranslator::emit(std::string& out, const std::string& sql) {
  flushInserts(out);
  out += sql;
}

// A non-empty `ended` is what stops translateLine, so the reason must not be empty. Unlike end,
// this also marks the stop as a refusal.
void SqlTranslator::refuse(std::string& out, std::string_view reason) {
  emit(out, msg::sqlRefusalComment(reason));
  ended = std::string(reason);
  refusedHere = true;
}

void SqlTranslator::end(std::string& out, std::string_view reason) {
  emit(out, msg::sqlEndComment(reason));
  ended = std::string(reason);
}

void SqlTranslator::finish(std::string& out) { flushInserts(out); }

SqlTable SqlTranslator::newTable(const Relation& relation) {
  return tableNamed(tableNames.claim(relation.getTableName()), relation);
}

// Each attribute asks for two names, such as "a" and "a_n", from one set shared by the whole
// table, so the second name of one column is taken into account when the next column is named.
SqlTable SqlTranslator::tableNamed(std::string name, const Relation& relation) {
  SqlTable table{std::move(name), {}};
  SqlNameSet columnNames;
  for (const Attribute& attribute : relation.getAttributes()) {
    std::string text = columnNames.claim(attribute.getName());
    std::string reading = columnNames.claim(text + "_n");
    table.columns.push_back({std::move(text), std::move(reading)});
  }
  return table;
}

// emit runs before the erase, while the indices in pendingTargets still fit `tables`. Afterwards
// every later table moves down by one, so an index kept by a caller must be adjusted. The relation
// in `shadow` is not touched here.
void SqlTranslator::dropTable(std::size_t index, std::string& out) {
  emit(out, "DROP TABLE " + tables[index].name + ";\n");
  tableNames.release(tables[index].name);
  tables.erase(tables.begin() + static_cast<std::ptrdiff_t>(index));
}

// Writes `select` (the table's columns, in order) over the table of the same
// name: a new table first, then the old one dropped and the new one renamed.
void SqlTranslator::rebuildTable(const SqlTable& table, const std::string& select,
                                 std::string& out) {
  // The interim name is needed only within these three statements; after the rename no table bears
  // it, so it is released for reuse.
  std::string rebuilt = tableNames.claim(table.name + "_rebuilt");
  emit(out, "CREATE TABLE " + rebuilt + " AS " + select + ";\nDROP TABLE " + table.name +
                ";\nALTER TABLE " + rebuilt + " RENAME TO " + table.name + ";\n");
  tableNames.release(rebuilt);
}

// With one target the rows already stand in `out` and lack only the ";", so nothing else may be
// appended before this call. With several, the same row text is written once per table.
void SqlTranslator::flushInserts(std::string& out) {
  if (pendingCount == 0) return;
  if (pendingTargets.size() == 1) {
    out += ";\n";
  } else {
    for (std::size_t target : pendingTargets) {
      out.append("INSERT INTO ").append(tables[target].name).append(" VALUES ");
      out.append(pendingRows).append(";\n");
    }
  }
  pendingTargets.clear();
  pendingRows.clear();
  pendingCount = 0;
}

// ROW_NUMBER counts from 1, so with lastOrd 0 the first call numbers rows from 1 and moves lastOrd
// to 4294967296; the next call then starts at 4294967297, above anything the first could have
// given.
std::string SqlTranslator::reserveOrds() {
  std::string ords = std::to_string(lastOrd) + " + ROW_NUMBER() OVER (ORDER BY ord)";
  lastOrd += std::int64_t{1} << 32;
  return ords;
}

std::string SqlTranslator::listing(std::size_t index) const {
  const SqlTable& table = tables[index];
  std::string columns;
  for (const SqlColumn& column : table.columns) {
    columns += (columns.empty() ? "" : ", ") + column.text;
  }
  // A table without columns would leave the select list empty, which is not portable SQL;
  // selecting ord still gives one line per row.
  if (columns.empty()) columns = "ord";
  return "SELECT " + columns + " FROM " + table.name + " ORDER BY ord;\n";
}
