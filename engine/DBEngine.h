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

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/CommandLog.h"
#include "storage/Relation.h"

// What a fatal error or EXIT does.
enum class ExitPolicy {
  EndProcess,    // flush standard output and end the process with the status at once
  EndStatement,  // record the status; the statement changes nothing and the session goes on
};

// How SHOW prints a relation.
enum class DisplayForm {
  Blocks,  // one block per column (Relation::display)
  Grid,    // one line per row under a header of column names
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
  // A run that counted an error (countError) or could not write standard
  // output ends with status 1 instead of 0 (see finalStatus). Off by default,
  // where a run ends 0 unless a statement was fatal; relsh turns it on for
  // scripts unless given --seed.
  bool errorsFailTheRun = false;
  // SHOW writes control characters of names and cells escaped (\x1b), so that
  // data cannot drive the terminal it is shown on. relsh turns it on when
  // standard output is a terminal.
  bool escapeControls = false;
};

// A stored relation's column names as they were before a rename form changed
// them, so that a statement that fails afterwards can put them back.
struct RenameUndo {
  std::size_t catalogueIndex;
  std::vector<std::string> oldNames;
};

// Bookkeeping of the interpreter, which keeps no state of its own: it lives on
// the engine so that parse, re-entered by OPEN, finds it.
struct InterpreterState {
  int parseDepth = 0;                    // nesting of parse calls (OPEN replays)
  int expressionDepth = 0;               // nesting of the running statement's expressions
  int replayDepth = 0;                   // nesting of OPEN replays
  std::uintptr_t stackBase = 0;          // where the outermost nesting began, 0 outside one
  std::size_t stackBudget = 0;           // bytes of stack that nesting may use
  std::size_t currentLine = 0;           // log position of the innermost line running
  std::vector<std::string> openFiles;    // files being replayed, outermost first
  std::vector<RenameUndo> renameJournal; // stored renames of the running statement
};

class DBEngine {
 public:
  // Status given to haltRun to abandon a statement without ending the run.
  static constexpr int kAbandonStatement = -1;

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
  // message and returns the first relation of the catalogue, or, when the
  // catalogue is empty, an empty relation "TEMP" that the engine keeps for this
  // purpose and empties again on every such call.
  Relation& getTableFromName(std::string_view name);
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

  EngineSettings& settings() { return config; }
  const EngineSettings& settings() const { return config; }
  InterpreterState& interpreter() { return state; }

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
  bool halted() const { return haltStatus.has_value(); }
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
  Relation emptyFallback{"TEMP"};
  EngineSettings config;
  InterpreterState state;
  std::optional<int> haltStatus;
  std::optional<int> lastHaltStatus;
};
