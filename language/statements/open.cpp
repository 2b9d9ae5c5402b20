// OPEN: replays a statement file through parse, line by line. The file stays
// open while its lines run, so a replayed OPEN of another file runs that one
// whole first; a file that is already being replayed is refused, which ends a
// file that opens itself.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>

#include "engine/FileName.h"
#include "engine/LineReader.h"
#include "engine/MemoryLimit.h"
#include "language/Abandon.h"
#include "language/Parser.h"
#include "language/LanguageMessages.h"

namespace {
bool isBeingReplayed(DBEngine& engine, const std::string& fileName) {
  const std::vector<std::string>& open = engine.interpreter().openFiles;
  return std::find(open.begin(), open.end(), fileName) != open.end();
}

// A file that cannot be opened is passed over without a message. A line that
// halts the run (a fatal error, EXIT) ends the replay.
void replay(const std::string& fileName, DBEngine& engine) {
  NestingGuard level(engine, engine.interpreter().replayDepth);
  if (engine.halted()) return;
  int descriptor = open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return;
  engine.interpreter().openFiles.push_back(fileName);
  LineReader file(descriptor);
  std::string line;
  while (file.next(line)) {
    if (file.lineDropped()) {
      reportDroppedLine(engine);
      continue;
    }
    parse(line, engine);
    if (engine.halted()) break;
  }
  engine.interpreter().openFiles.pop_back();
  close(descriptor);
}
}  // namespace

// OPEN -> "OPEN" N ";"
// Extra tokens are reported and then ignored.
TokenList openCMD(TokenList tokens, DBEngine& engine) {
  if (abandonAtEnd(tokens, engine)) return tokens;
  if (tokens.size() > 2) std::cout << msg::kSyntaxError;
  const std::string& name = tokens.front();
  if (!isWorkingDirectoryName(name)) {
    std::cout << msg::kOpenInvalidName;
    engine.countError();
    return tokens;
  }
  std::string fileName = statementFileName(name);
  if (isBeingReplayed(engine, fileName)) {
    std::cout << msg::kOpenAlreadyOpen;
    engine.countError();
    return tokens;
  }
  replay(fileName, engine);
  return tokens;
}
