#pragma once
// One relsh database for Python: an engine with the settings of the relsh
// shell (the extended language, diagnostics, fatal errors that end only their
// statement), which never ends the process and never writes to standard
// output. Every member may be called from any thread; calls on one session
// run one at a time. Nothing here touches Python, so callers may run it with
// the interpreter's lock released.

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/DBEngine.h"
#include "language/io/Import.h"
#include "python/bindings/CollectedDiagnostics.h"
#include "python/bindings/StatementPlan.h"

// A relation's value at the time it was taken; shared, never changed.
using RelationSnapshot = std::shared_ptr<const Relation>;

struct RunOutcome {
  std::vector<RelationSnapshot> shown;    // the SHOW results, in order
  std::vector<SourcedDiagnostic> diagnostics;
  bool failed = false;                    // a statement reported an error; later ones did not run
  bool exited = false;                    // EXIT ; ended the text; later lines did not run
};

struct TextOutcome {
  std::string text;
  std::vector<SourcedDiagnostic> diagnostics;
  bool failed = false;
};

struct ImportSummary {
  std::size_t rows = 0;
  bool created = false;
  std::vector<SourcedDiagnostic> diagnostics;  // the refusal, when there was one
  bool failed = false;
};

class Session {
 public:
  explicit Session(bool sample);
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs the statements of `text`, one a line, numbered from `firstLine` in
  // `source`; blank lines are passed over. Stops after the first line that
  // reports an error (its statement changed nothing) or runs EXIT.
  RunOutcome run(const std::string& text, const std::string& source, std::size_t firstLine);

  // The first relation named `name`, or null.
  RelationSnapshot relation(const std::string& name);
  // The catalogue's relation names in order, each once.
  std::vector<std::string> relationNames();

  // The first statement of `text` bound against the catalogue as it stands;
  // nothing runs (see StatementPlan.h).
  StatementPlan plan(const std::string& text);

  // The plan of `expression` (";" optional) as relsh's .explain prints it.
  TextOutcome explain(const std::string& expression);
  // The SQL of the statements of `text` for `dialect` ("portable", "sqlite",
  // "duckdb", "postgres", "spark"); nothing runs. Unknown dialect: nullopt.
  std::optional<TextOutcome> toSql(const std::string& text, const std::string& dialect);

  // A CSV (tab-separated when `file` ends in ".tsv") into `relation`, as
  // .import reads it; `bytes` given: those bytes, with `file` naming them.
  ImportSummary importFile(const ImportRequest& request);
  ImportSummary importBytes(const std::string& bytes, const std::string& file, const std::string& relation,
                            const std::string& key);
  // `relation` written to `file` as .export writes it.
  ImportSummary exportRelation(const std::string& relation, const std::string& file);

 private:
  // Runs one line; false when the text must stop after it.
  bool runLine(const std::string& line, RunOutcome& outcome);
  ImportSummary importOutcome(const std::string& file, bool succeeded, std::size_t rows, bool created,
                              const std::string& diagnostic);

  std::mutex busy;
  DBEngine engine;
  CollectedDiagnostics collected;
  std::vector<RelationSnapshot> shown;
};
