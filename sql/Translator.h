#pragma once
// The SQL translation of a relsh program, one statement line at a time.
//
// The translator keeps a catalogue of its own that relsh's statement handlers
// run every line on, with the rows left out: relsh's columns, names, messages,
// fallbacks and fatal errors depend on the columns of the relations and never
// on their rows, so that catalogue says exactly which relations a statement
// creates, changes or removes, and whether the program goes on. The SQL
// carries the rows. Memory stays the same however many rows the program
// inserts.
//
// In the relsh language (the `extensions` setting) each statement is read by
// relsh's lexer and parser, its expression bound against that catalogue into
// a plan and written as SQL from the plan (RelshStatements.cpp, PlanSql.h);
// relsh's own statement functions then run it on the catalogue, and a
// statement they report an error for changes nothing on either side. The
// plain language keeps its own path (the plain tokenizer and statement
// handlers, ExpressionSql.h).
//
// A statement whose meaning the SQL cannot keep exactly is refused with the
// reason, and the translation stops there, as it does where relsh's program
// ends (EXIT; a fatal error in the plain language).

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DBEngine.h"
#include "engine/LineReader.h"
#include "plan/Binder.h"
#include "language/TokenList.h"
#include "language/relsh/Lexer.h"
#include "language/relsh/StatementEnd.h"
#include "sql/Dialect.h"
#include "sql/QueryPlan.h"
#include "sql/SqlNames.h"
#include "sql/SqlRelation.h"

struct Statement;
struct StatementRun;

class SqlTranslator {
 public:
  // `extensions`: the additions to the language that relsh turns on unless
  // given --seed (EngineSettings::extensions).
  SqlTranslator(Dialect dialect, bool extensions);

  // Starts from the relations of `session` (columns and names, no rows), as
  // tables of those names that exist already: the translation of a statement
  // typed in a session that holds them.
  void adoptCatalogue(const DBEngine& session);
  // Starts from the relations of `session` as tables the script creates and
  // fills with their rows (relsh --to-sql --sample: the relation Food).
  void recreateCatalogue(const DBEngine& session, std::string& out);

  // The comment that opens a script.
  std::string header() const;
  // Translates one line, appending its SQL (and comments) to `out`. Returns
  // false once the translation has ended; later lines are then ignored. In
  // the relsh language a statement runs on until its ";": its SQL follows
  // the line that ends it.
  bool translateLine(const std::string& line, std::string& out);
  // The end of a text (a -c statement, a file): a statement of the relsh
  // language still without its ";" is translated as relsh runs it there.
  // Returns false once the translation has ended.
  bool endText(std::string& out);
  // Appends what is still held back (rows gathered into one INSERT).
  void finish(std::string& out);

  // Why the translation ended ("" while it goes on) and whether by a refusal.
  const std::string& endReason() const { return ended; }
  bool refused() const { return refusedHere; }

  // relsh's catalogue as the program has made it, without rows, and the SQL
  // that lists the rows of its relation at `index` in relsh's order.
  const DBEngine& catalogue() const { return shadow; }
  std::string listing(std::size_t index) const;

 private:
  enum class Ran { Done, Abandoned, Ended };

  // An expression read on the catalogue and written as SQL steps: nullopt when
  // relsh halts while reading it (the statement's run then says how).
  struct Written {
    SqlRelation value;
    std::string refusal;
  };
  std::optional<Written> writeExpression(const TokenList& tokens, QueryPlan& plan);

  // Runs the line on the catalogue. The catalogue is left without rows
  // (a grouping of no rows has one, and INSERT may copy it) unless
  // `keepRows`, for the literal INSERT that reads its row from there.
  Ran runOnCatalogue(const TokenList& tokens, std::string& out, bool keepMessages = true,
                     bool keepRows = false);
  void emit(std::string& out, const std::string& sql);
  void refuse(std::string& out, std::string_view reason);
  void end(std::string& out, std::string_view reason);

  void translateCreate(const TokenList& tokens, std::string& out);
  void translateClose(const TokenList& tokens, std::string& out);
  void translateQuery(const TokenList& tokens, std::string& out);
  void translateShow(const TokenList& tokens, std::string& out);
  void translateInsert(const TokenList& tokens, std::string& out);
  void translateInsertRows(const TokenList& tokens, std::string& out);
  void translateUpdate(const TokenList& tokens, std::string& out);
  void translateDelete(const TokenList& tokens, std::string& out);
  void translateOpen(const TokenList& tokens, std::string& out);
  void translateSave(const TokenList& tokens, std::string& out);

  // The relsh language (RelshStatements.cpp): each statement is parsed,
  // bound against the catalogue and run on it by relsh's own statement
  // functions; its SQL is written from the bound plan.
  bool translateRelshLine(const std::string& line, std::string& out);
  void translateRelshText(const std::string& text, std::string& out);
  void translateRelshStatement(std::string_view text, std::span<const LexToken> tokens,
                               const std::vector<LexError>& lexErrors, std::string& out);
  void translateRelshLines(LineReader& lines, std::string& out);
  void relshOpen(const std::string& name, std::string& out);
  void relshSave(const SyntaxWord& name, StatementRun& run, std::string& out);
  // A statement's expression as SQL: `value` absent when it does not bind
  // (`errors` say why), `refusal` set when the SQL cannot follow it.
  struct WrittenPlan {
    QueryPlan plan;
    std::optional<SqlRelation> value;
    std::string refusal;
    std::vector<BindError> errors;
  };
  WrittenPlan writePlan(const SyntaxNode& expression);
  void relshQuery(const Statement& statement, const WrittenPlan& written, std::ptrdiff_t index, StatementRun& run,
                  std::string& out);
  void relshInsertRows(const Statement& statement, const WrittenPlan& written, StatementRun& run,
                       std::string& out);
  void relshChange(const Statement& statement, StatementRun& run, std::string& out);
  void writeDiagnostics(std::string& out);
  void clearCatalogueRows();
  void settleRun(StatementRun& run);
  void addInsertedRow(std::string& out);

  // A table for `created`, the last relation of the catalogue.
  void createTable(const Relation& created, std::string& out);
  // The SELECT that stores the rows of `step` in `table`, after every row so far.
  std::string storingSelect(const SqlTable& table, const std::string& step);
  // SHOW's SQL for `value`: its rows in order, under relsh's column names.
  static std::string showSelect(const QueryPlan& plan, const SqlRelation& value);
  SqlTable newTable(const Relation& relation);
  // The columns of `relation` under the table name `name`, which is claimed already.
  SqlTable tableNamed(std::string name, const Relation& relation);
  void dropTable(std::size_t index, std::string& out);
  void rebuildTable(const SqlTable& table, const std::string& select, std::string& out);
  void flushInserts(std::string& out);
  // "N + ROW_NUMBER() OVER (ORDER BY ord)": the ords of an expression's rows,
  // in their order, above every ord given so far; 2^32 numbers (more than a
  // relation's rows) are set aside for them.
  std::string reserveOrds();
  bool writeRow(const Relation& relation, int row, std::string& rows);

  Dialect dialect;
  bool relsh;  // the relsh language (the engine's `extensions` setting)
  DBEngine shadow;
  std::vector<SqlTable> tables;  // one per relation of `shadow`, in catalogue order
  SqlNameSet tableNames;
  std::int64_t lastOrd = 0;  // the greatest ord any table holds, or may hold
  // Literal rows held back for one INSERT per target: written into `out`
  // behind the INSERT's head for one target, kept in pendingRows for several.
  std::vector<std::size_t> pendingTargets;
  std::vector<std::size_t> insertTargets;  // of the running INSERT
  std::string pendingRows;
  int pendingCount = 0;
  std::vector<std::string> openFiles;  // being replayed by OPEN, outermost first
  std::set<std::string> savedNames;    // names this program SAVEs to
  // What relsh writes while a line runs on the catalogue: its messages.
  class Captured : public std::streambuf {
   public:
    std::string text;

   protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
  };
  Captured captured;
  // What relsh reports while a relsh statement runs on the catalogue.
  class Reported : public DiagnosticSink {
   public:
    std::vector<Diagnostic> diagnostics;
    void report(const Diagnostic& diagnostic) override { diagnostics.push_back(diagnostic); }
  };
  Reported reported;
  std::string pendingText;  // the relsh statement read so far, lines and line feeds
  StatementEnd pendingEnd;
  std::string ended;
  bool refusedHere = false;
};
