// The statements of files and of the catalogue as a whole: OPEN, SAVE,
// CLOSE and EXIT.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "engine/FileName.h"
#include "engine/LineReader.h"
#include "language/InterpreterState.h"
#include "language/LanguageMessages.h"
#include "language/relsh/RelshMessages.h"
#include "language/relsh/Runner.h"
#include "language/relsh/StatementEnd.h"
#include "language/statements/InsertRun.h"

namespace {

bool isBeingReplayed(DBEngine& engine, const std::string& file) {
  const std::vector<std::string>& open = interpreterState(engine).openFiles;
  return std::find(open.begin(), open.end(), file) != open.end();
}

// Runs a statement of the file that begins at line `firstLine`. The
// engine's own diagnostics (a repeated key) name that line too.
void runReplayed(std::string_view text, const std::string& file, std::size_t firstLine, DBEngine& engine) {
  interpreterState(engine).replays.push_back({file, firstLine, text});
  std::size_t outerLine = std::exchange(engine.diagnosticContext().replayedLine, firstLine);
  runRelshText(text, engine);
  engine.diagnosticContext().replayedLine = outerLine;
  interpreterState(engine).replays.pop_back();
}

// Runs the INSERT lines at the start of what `reader` holds ahead at once,
// between two statements; false when none ran.
bool runInsertsAhead(LineReader& reader, std::size_t& number, InsertRunSpace& space, DBEngine& engine) {
  std::string_view ahead = reader.wholeLinesAhead();
  if (!ahead.starts_with("INSERT INTO ")) {
    space.shares.clear();  // the load is over: its memory goes back
    return false;
  }
  std::size_t bytes = 0;
  std::size_t ran = runInsertLines(ahead, engine, space, bytes);
  reader.skip(bytes);
  number += ran;
  return ran > 0;
}

// Runs the file's statements, each as soon as its ";" is read, with the line
// it begins on; stops at EXIT. A saved file is mostly INSERT lines, which
// run many at a time.
void replayStatements(int descriptor, const std::string& file, DBEngine& engine) {
  LineReader reader(descriptor, kInsertRunBufferBytes);
  InsertRunSpace space;
  std::string line;
  std::string pending;
  std::size_t number = 0;
  std::size_t firstLine = 1;
  StatementEnd end;
  for (;;) {
    if (pending.empty() && runInsertsAhead(reader, number, space, engine)) continue;
    if (!reader.next(line)) break;
    ++number;
    if (reader.lineDropped()) continue;
    if (pending.empty()) firstLine = number;
    pending += line;
    pending += '\n';
    end.feed(line);
    if (!end.complete()) continue;
    end.reset();
    pending.pop_back();  // the last line feed: a one-line INSERT takes the fast path
    runReplayed(pending, file, firstLine, engine);
    pending.clear();
    std::optional<int> halt = engine.pendingHalt();
    if (halt == 0 || halt == DBEngine::kCancelledStatement) return;
  }
  if (end.empty()) return;
  runReplayed(pending, file, firstLine, engine);
}

}  // namespace

void runOpen(const Statement& statement, StatementRun& run) {
  const std::string& name = statement.name.text;
  if (!isWorkingDirectoryName(name)) {
    run.error(statement.name.span, msg::notInWorkingDirectory("OPEN", name));
    return;
  }
  std::string file = statementFileName(name);
  if (isBeingReplayed(run.engine, file)) {
    run.error(statement.name.span, msg::openBeingReplayed(file));
    return;
  }
  int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    run.error(statement.name.span, msg::openCannotRead(file, std::strerror(errno)));
    return;
  }
  interpreterState(run.engine).openFiles.push_back(file);
  // Diagnostics of the engine's own (a repeated key) name the file too.
  std::string outerFile = std::exchange(run.engine.diagnosticContext().replayedFile, file);
  replayStatements(descriptor, file, run.engine);
  run.engine.diagnosticContext().replayedFile = std::move(outerFile);
  interpreterState(run.engine).openFiles.pop_back();
  close(descriptor);
}

void runSave(const Statement& statement, StatementRun& run) {
  const std::string& name = statement.name.text;
  if (!interpreterState(run.engine).openFiles.empty()) {
    run.warning(statement.name.span, msg::saveInReplayPassedOver(name));
    return;
  }
  if (!isWorkingDirectoryName(name)) {
    run.error(statement.name.span, msg::notInWorkingDirectory("SAVE", name));
    return;
  }
  if (!run.engine.save(name)) run.error(statement.name.span, msg::saveFailed(statementFileName(name)));
}

void runClose(const Statement& statement, StatementRun& run) {
  if (storedRelation(statement.name, run) == nullptr) return;
  run.engine.deleteRelation(statement.name.text);
}

void runExit(const Statement&, StatementRun& run) { run.engine.haltRun(0); }
