#pragma once
// The engine: the relation catalogue, the command log, saving, the relational
// operators, and the one function that ends a run.
//
// Catalogue: relations in the order they were added; names need not be
// unique, and every lookup takes the first match. References handed out by
// getTableFromName stay valid until the catalogue next gains or loses a
// relation.
//
// Operators take their operands by const reference and never change them
// (rename excepted, which renames the relation it is given); they neither read
// nor change the catalogue or the log.

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/CommandLog.h"
#include "engine/Diagnostics.h"
#include "engine/KeyWatch.h"
#include "storage/DisplayForm.h"
#include "storage/Relation.h"
#include "storage/Workers.h"

// What a fatal error or EXIT does.
enum class ExitPolicy {
  EndProcess,    // flush standard output and end the process with the status at once
  EndStatement,  // record the status; the statement changes nothing and the session goes on
};

struct EngineSettings {
  ExitPolicy exitPolicy = ExitPolicy::EndProcess;
  bool traces = true;  // the dispatcher's "Passing ..." lines
  DisplayForm displayForm = DisplayForm::Blocks;
  // The additions to the language and the shell beyond the plain statement
  // language (new operators, quoted values with blanks, ...). Off by default,
  // so that the library behaves exactly as the plain language says; the relsh
  // shell turns it on unless given --seed.
  bool extensions = false;
  // How many threads an operator may use (1: every operator runs on the
  // calling thread alone). Results never depend on it: they are identical,
  // row for row and in order, for every count.
  unsigned threads = 1;
  // A run that counted an error (countError) or could not write standard
  // output ends with status 1 instead of 0 (see finalStatus). Off by default,
  // where a run ends 0 unless a statement was fatal; relsh turns it on for
  // scripts unless given --seed.
  bool errorsFailTheRun = false;
  // SHOW writes control characters of names and cells escaped (\x1b), so that
  // data cannot drive the terminal it is shown on. relsh turns it on when
  // standard output is a terminal.
  bool escapeControls = false;
  // Where diagnostics go (see Diagnostics.h); none by default. Not owned.
  DiagnosticSink* diagnostics = nullptr;
  // The relsh language rewrites each bound plan into a faster one of the
  // same result (plan/Optimiser.h); off, plans run as written.
  bool optimise = true;
  // SHOW prints at most this many rows (0: all) and notes how many it left out.
  std::size_t maxRows = 0;
  // How the grid and Markdown show a NULL (the relsh language's .nullvalue).
  std::string nullText;
  // When set, SHOW first offers the relation it shows to this function, and
  // prints nothing when it returns true (a page draws the relation itself).
  std::function<bool(const Relation&)> showSink;
};

// Where the running statement stands, for diagnostics; kept up to date by
// the statement language.
struct DiagnosticContext {
  std::string_view lineText;      // the bytes of the outermost line's tokens (TokenList::text)
  std::string replayedFile;       // the file OPEN replays the running line from, "" for none
  std::size_t replayedLine = 0;   // that line's number in replayedFile
  std::size_t edits = 0;          // statements run that may change rows other than by appending
  KeyWatch keyWatch;              // key values seen, for the repeated-key warning
  // Relations whose repeated keys the running OPEN has reported once: a file
  // opened twice would otherwise warn once per row.
  std::vector<std::string> keysReportedInReplay;
};

class DBEngine {
 public:
  // Status given to haltRun to abandon a statement without ending the run.
  static constexpr int kAbandonStatement = -1;
  // The status of a statement stopped at a check point after it was asked
  // to stop (see cancellation()): it changed nothing, and a replay that it
  // was part of stops with it.
  static constexpr int kCancelledStatement = -2;

  DBEngine();

  void createTable(std::string name);
  void createTable(std::string name, std::vector<Attribute> attributes);
  void createTable(Relation relation);
  // Appends the row to every relation named `name`; each prints its own size
  // message when the row's width differs. No relation of that name: nothing.
  void insertValues(std::string_view name, const std::vector<std::string>& values);
  void insertValues(std::string_view name, std::span<const std::string_view> values);
  // Appends every row of `rows` to every relation named `name`, as
  // insertValues does row by row. `rows` must not be one of them. When memory
  // runs out, the relation it ran out in keeps the rows it had and the
  // statement is refused (see engine/MemoryLimit.h); so does insertValues.
  void insertRows(std::string_view name, const Relation& rows);
  void storeCommands(std::string_view command);

  // Writes the whole log to "savefile.txt". Returns whether the file was written.
  bool save();
  // Writes the log to name + ".txt", leaving out its last entry, entries whose
  // first token is "SAVE", "SHOW" or "OPEN", and lines marked fatal. The
  // file is written whole or not at all: a temporary file in the working
  // directory is renamed over the old one. Returns false, writing nothing and
  // printing nothing, for a name outside the working directory or a failed write.
  bool save(const std::string& name);

  void deleteRelation(std::string_view name);
  std::vector<Relation> getRelations() const { return relations; }
  const std::vector<Relation>& catalogue() const { return relations; }
  bool isRelation(std::string_view name) const { return findRelation(name) != nullptr; }
  // The first relation named `name`. When there is none, prints the lookup
  // message (and an error diagnostic naming the relations there are) and
  // returns the first relation of the catalogue, or, when the catalogue is
  // empty, an empty relation "TEMP" that the engine keeps for this purpose and
  // empties again on every such call.
  Relation& getTableFromName(std::string_view name);
  // Prints getTableFromName's message for a name the catalogue does not hold.
  void reportRelationMissing() const;
  // Every relation named `name`, in catalogue order; prints nothing.
  std::vector<Relation*> findRelations(std::string_view name);
  // The first relation named `name`, or nullptr; prints nothing.
  Relation* findRelation(std::string_view name);
  const Relation* findRelation(std::string_view name) const;
  std::ptrdiff_t catalogueIndex(const Relation* relation) const;

  Relation update(Relation relation, std::string, std::string, std::string, std::string);
  Relation selection(const std::string& name, const std::string& value, const Relation& relation);
  // Copies of the columns named in `names`, in request order; result named
  // relation's name + " Projection".
  Relation projection(const std::vector<std::string>& names, const Relation& relation);
  // Renames the columns of `relation` by position and returns a copy of it. A
  // wrong number of names prints the message and halts the run with status 1
  // (see haltRun); no name changes.
  Relation rename(const std::vector<std::string>& names, Relation& relation);
  // rename without the copy: returns whether the columns were renamed.
  bool renameColumns(const std::vector<std::string>& names, Relation& relation);
  Relation setUnion(const Relation& first, const Relation& second);
  Relation setDiff(const Relation& first, const Relation& second);
  Relation crossProduct(const Relation& first, const Relation& second);

  std::vector<std::string> getCommands() const { return commands.toStrings(); }
  const CommandLog& commandLog() const { return commands; }
  CommandLog& commandLog() { return commands; }
  int getTablesCreated() const { return tablesCreated; }

  // Errors that a statement reported without ending the run (a SAVE that could
  // not write, an error diagnostic). The shell ends a script with status 1 when
  // any was counted; the count only grows.
  void countError() { ++errorsReported; }
  std::size_t errorCount() const { return errorsReported; }

  // True when a diagnostics sink is set: callers build a diagnostic's text,
  // and run checks that only diagnostics need, only then.
  bool diagnosing() const { return config.diagnostics != nullptr; }
  // Hands the diagnostic to the sink, if any; an error is counted (countError)
  // also without one. A diagnostic raised while OPEN replays a file names the
  // file and the line in it first ("b.txt:3: ") and has no column (its column
  // would be in another line).
  void diagnose(Severity severity, std::size_t column, std::string text);
  // Hands the diagnostic to the sink as it is (an error is counted).
  void report(Diagnostic diagnostic);
  // The 1-based column of `token` in the outermost running line, when it is a
  // view into that line (DiagnosticContext::lineText); 0 otherwise.
  std::size_t columnOf(std::string_view token) const;
  // The names of the catalogue's relations in order, each once: "P, Q".
  std::string relationNames() const;

  EngineSettings& settings() { return config; }
  const EngineSettings& settings() const { return config; }
  // The threads an operator may use (settings().threads of them), from the
  // engine's pool, which keeps them between statements. Copies of the engine
  // share the pool.
  Workers workers() const { return Workers(config.threads, pool.get()); }
  // The same for an operator whose result the statement language checks
  // before it uses it (see pendingHalt): its runs of rows stop once the
  // running statement is asked to stop.
  Workers operatorWorkers() const { return Workers(config.threads, pool.get(), cancel.get()); }
  // Asks the running statement to stop: whoever keeps this pointer (the
  // shell's Ctrl-C handler) stores Cancellation::kAskedToStop. The next
  // operator check point leaves its remaining runs of rows unrun, and from
  // then on the statement halts as kCancelledStatement (pendingHalt). A
  // statement that meets no check point after the request ends as usual.
  // The request ends with the outermost line (endHalt).
  CancellationFlag* cancellation() { return cancel.get(); }
  // Whether the last outermost line ended stopped (kCancelledStatement)
  // since this was last asked; asking clears it.
  bool takeCancelled() { return std::exchange(lineCancelled, false); }
  DiagnosticContext& diagnosticContext() { return place; }
  const DiagnosticContext& diagnosticContext() const { return place; }
  // What the statement language keeps between its calls (parse is
  // re-entered by OPEN, so it keeps it here): a value of the language's own
  // type (language/InterpreterState.h), which the engine never reads.
  std::any& interpreterSlot() { return interpreterState; }
  // The command log entry of the statement running now, if one is: a fatal
  // halt marks it (see haltRun). Set by the statement language around each line.
  std::optional<std::size_t> runningLine() const { return running; }
  void setRunningLine(std::optional<std::size_t> index) { running = index; }

  // The one place that ends a run. Called after a fatal error's message has
  // been written (status 1) and by EXIT (status 0). Under ExitPolicy::EndProcess
  // it flushes standard output and ends the process with `status`. Under
  // ExitPolicy::EndStatement, and always for kAbandonStatement, it records the
  // status, marks the running line of the log as fatal (not for
  // kAbandonStatement) and returns; every caller then returns at once, before
  // changing anything, until the outermost parse calls endHalt.
  void haltRun(int status);
  // The status that a run ending with `status` exits with: with
  // errorsFailTheRun on, a 0 becomes 1 when an error was counted or standard
  // output could not be written; the latter is then reported on standard
  // error. Flushes standard output first.
  int finalStatus(int status);
  bool halted() const { return pendingHalt().has_value(); }
  // The status recorded by haltRun for the running line, if any; else
  // kCancelledStatement once a check point has stopped for a cancellation.
  std::optional<int> pendingHalt() const {
    if (haltStatus || *cancel != Cancellation::kStopped) return haltStatus;
    return kCancelledStatement;
  }
  // Called by the outermost parse after every line: clears the record and
  // returns the status it held, which lastHalt() reports until the next call.
  std::optional<int> endHalt();
  // The status the last outermost line halted with (0 after EXIT), if any.
  std::optional<int> lastHalt() const { return lastHaltStatus; }

 private:
  std::vector<Relation> relations;
  CommandLog commands;
  int tablesCreated = 0;
  std::size_t errorsReported = 0;
  Relation emptyFallback{kTempName};
  EngineSettings config;
  DiagnosticContext place;
  std::any interpreterState;
  std::shared_ptr<WorkerPool> pool;
  std::shared_ptr<CancellationFlag> cancel;  // shared by copies, as the pool is
  bool lineCancelled = false;
  std::optional<std::size_t> running;
  std::optional<int> haltStatus;
  std::optional<int> lastHaltStatus;
};
