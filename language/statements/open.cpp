// OPEN: replays a statement file through parse, line by line. The file stays
// open while its lines run, so a replayed OPEN of another file runs that one
// whole first; a file that is already being replayed is refused, which ends a
// file that opens itself.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>
#include <iostream>

#include "engine/FileName.h"
#include "engine/LineReader.h"
#include "engine/MemoryLimit.h"
#include <cerrno>
#include <cstring>

#include "language/Abandon.h"
#include "language/Diagnose.h"
#include "language/InterpreterState.h"
#include "language/Parser.h"
#include "language/statements/Handlers.h"
#include "language/LanguageMessages.h"

namespace {
bool isBeingReplayed(DBEngine& engine, const std::string& fileName) {
  const std::vector<std::string>& open = interpreterState(engine).openFiles;
  return std::find(open.begin(), open.end(), fileName) != open.end();
}

// A file that cannot be opened is passed over without a message. A line that
// halts the run (a fatal error, EXIT) ends the replay, with its outcome.
Outcome replay(const std::string& fileName, Token name, DBEngine& engine) {
  NestingGuard level(engine, interpreterState(engine).replayDepth);
  if (level.outcome() != Outcome::Done) return level.outcome();
  int descriptor = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    if (engine.diagnosing()) reportError(engine, name, msg::openCannotRead(fileName, std::strerror(errno)));
    return Outcome::Done;
  }
  interpreterState(engine).openFiles.push_back(fileName);
  std::string& replayed = engine.diagnosticContext().replayedFile;
  std::string outerFile = std::exchange(replayed, fileName);
  std::size_t outerLine = std::exchange(engine.diagnosticContext().replayedLine, 0);
  std::vector<std::string> outerReported = std::exchange(engine.diagnosticContext().keysReportedInReplay, {});
  LineReader file(descriptor);
  std::string line;
  Outcome outcome = Outcome::Done;
  while (outcome == Outcome::Done && file.next(line)) {
    ++engine.diagnosticContext().replayedLine;
    if (file.lineDropped()) {
      reportDroppedLine(engine);
      continue;
    }
    parse(line, engine);
    outcome = haltOutcome(engine);  // what the replayed line left recorded
  }
  replayed = std::move(outerFile);
  engine.diagnosticContext().replayedLine = outerLine;
  engine.diagnosticContext().keysReportedInReplay = std::move(outerReported);
  interpreterState(engine).openFiles.pop_back();
  close(descriptor);
  return outcome;
}
}  // namespace

// OPEN -> "OPEN" N ";"
// Extra tokens are reported and then ignored.
Outcome openStatement(TokenList& tokens, DBEngine& engine) {
  if (abandonAtEnd(tokens, engine)) return Outcome::Abandoned;
  if (tokens.size() > 2) {
    std::cout << msg::kSyntaxError;
    if (engine.diagnosing()) reportWarning(engine, tokens[1], msg::takesOneName("OPEN"));
  }
  const std::string& name = tokens.front();
  if (!isWorkingDirectoryName(name)) {
    std::cout << msg::kOpenInvalidName;
    engine.countError();
    if (engine.diagnosing()) reportError(engine, tokens.front(), msg::notInWorkingDirectory("OPEN", name));
    return Outcome::Refused;
  }
  std::string fileName = statementFileName(name);
  if (isBeingReplayed(engine, fileName)) {
    std::cout << msg::kOpenAlreadyOpen;
    engine.countError();
    if (engine.diagnosing()) reportError(engine, tokens.front(), msg::openBeingReplayed(fileName));
    return Outcome::Refused;
  }
  return replay(fileName, tokens.front(), engine);
}
