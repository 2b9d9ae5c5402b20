#pragma once
// One playground session: an engine and the shell around it, with the
// settings of an interactive relsh session (fatal errors end the statement,
// not the session; the additions to the language and the diagnostics on),
// no trace lines, and the lines it runs, the shell's own commands included.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/DBEngine.h"
#include "shell/Shell.h"

// What one line did beyond its text output.
struct LineOutcome {
  std::vector<std::string> shownJson;  // each relation SHOW displayed, as JSON (see WebJson.h)
  bool ended = false;                  // EXIT ran: the session started afresh
};

class WebLine {
 public:
  // `sample`: every fresh engine starts with the sample relation Food.
  explicit WebLine(bool sample);

  // Runs one line as the shell runs a line of a script typed at its prompt.
  // In the table view SHOW hands its relation to the outcome instead of
  // printing it, at most .maxrows rows of it when that is set. EXIT gives the
  // session a fresh engine.
  LineOutcome run(std::string_view line);
  void setTableView(bool on) { tableView = on; }
  const DBEngine& engine() const { return *current; }

  // The SQL that .sql prints for `statement`, written for the dialect named
  // `dialect` (a --dialect word; any other word, "" included, gives the SQL
  // that every engine runs). Nothing runs; text the translation printed on
  // its own (a refusal's reason) is appended.
  std::string translate(std::string_view dialect, const std::string& statement) const;

  // Writes what SAVE `name` would write now (the statements that rebuild the
  // catalogue) to name + ".txt" in the working directory, and returns whether
  // it was written. Returns false without writing when nothing was logged
  // since the last snapshot. The session's relations do not change.
  bool writeSnapshot(const std::string& name);

 private:
  void startEngine();

  std::unique_ptr<DBEngine> current;
  std::unique_ptr<Shell> shell;  // works on *current
  std::size_t lineNumber = 0;
  std::size_t snapshotLogSize = 0;  // the command log's size at the last snapshot
  bool sample;
  bool tableView = true;
  LineOutcome* running = nullptr;  // the outcome SHOW writes to while a line runs
};
