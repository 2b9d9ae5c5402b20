#include "web/WebLine.h"

#include <algorithm>
#include <sstream>
#include <string>

#include "engine/Sample.h"
#include "shell/ShellLine.h"
#include "sql/Translator.h"
#include "web/CapturedStreams.h"
#include "web/WebJson.h"

namespace {
// A table view shows at most this many rows of a relation and says how many it has.
constexpr std::size_t kShownRows = 1000;
}  // namespace

WebLine::WebLine(bool sample) : sample(sample) { startEngine(); }

void WebLine::startEngine() {
  shell.reset();
  current = std::make_unique<DBEngine>();
  shell = std::make_unique<Shell>(*current);
  shell->diagnostics.setSource("relsh", true);
  snapshotLogSize = 0;
  EngineSettings& settings = current->settings();
  settings.exitPolicy = ExitPolicy::EndStatement;
  settings.traces = false;
  settings.extensions = true;
  settings.diagnostics = &shell->diagnostics;
  settings.displayForm = DisplayForm::Grid;
  // A class sees its algebra run as written: every node of the drawn plan is
  // a form the student typed, a click away from its rows.
  settings.optimise = false;
  settings.showSink = [this](const Relation& relation) {
    if (running == nullptr || !tableView) return false;
    std::size_t maxRows = current->settings().maxRows;
    std::size_t shown = maxRows == 0 ? kShownRows : std::min(maxRows, kShownRows);
    running->shownJson.push_back(relationJson(relation, static_cast<int>(shown)));
    return true;
  };
  if (sample) addSampleRelation(*current);
}

LineOutcome WebLine::run(std::string_view line) {
  LineOutcome outcome;
  running = &outcome;
  runShellLine(std::string(line), ++lineNumber, *shell);
  running = nullptr;
  if (current->lastHalt() == 0 || shell->quit) {
    startEngine();
    outcome.ended = true;
  }
  return outcome;
}

std::string WebLine::translate(std::string_view dialect, const std::string& statement) const {
  std::optional<Dialect> named = dialectNamed(dialect);
  SqlTranslator translator(named ? *named : portableDialect(), current->settings().extensions);
  translator.adoptCatalogue(*current);
  std::ostringstream printed;
  std::string sql;
  {
    CapturedStreams captured(printed, printed);
    translator.translateLine(statement, sql);
    translator.finish(sql);
  }
  return sql + printed.str();
}

bool WebLine::writeSnapshot(const std::string& name) {
  if (current->commandLog().size() == snapshotLogSize) return false;
  // save() leaves out the log's last entry, which is the SAVE statement when
  // a statement saves; this SAVE line is left out of every later file too.
  current->storeCommands("SAVE " + name + " ;");
  snapshotLogSize = current->commandLog().size();
  return current->save(name);
}
