#include "web/WebLine.h"

#include <string>

#include "engine/Sample.h"
#include "shell/ShellLine.h"
#include "web/WebJson.h"

namespace {
// A table view shows this many rows of a relation and says how many it has.
constexpr int kShownRows = 1000;
}  // namespace

WebLine::WebLine(bool sample) : sample(sample) { startEngine(); }

void WebLine::startEngine() {
  shell.reset();
  current = std::make_unique<DBEngine>();
  shell = std::make_unique<Shell>(*current);
  shell->diagnostics.setSource("relsh", true);
  EngineSettings& settings = current->settings();
  settings.exitPolicy = ExitPolicy::EndStatement;
  settings.traces = false;
  settings.extensions = true;
  settings.diagnostics = &shell->diagnostics;
  settings.displayForm = DisplayForm::Grid;
  settings.showSink = [this](const Relation& relation) {
    if (running == nullptr || !tableView) return false;
    running->shownJson.push_back(relationJson(relation, kShownRows));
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
