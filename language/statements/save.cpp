// SAVE: writes the command log to the named statement file.
#include <iostream>

#include "engine/FileName.h"
#include "language/Abandon.h"
#include "language/Diagnose.h"
#include "language/InterpreterState.h"
#include "language/LanguageMessages.h"
#include "language/Tokens.h"
#include "language/statements/Handlers.h"

namespace {
// A file that OPEN replays is read, never written: a SAVE line in it (from a
// file written by other means) would overwrite the file being read.
bool isReplayed(DBEngine& engine) { return !interpreterState(engine).openFiles.empty(); }

// Every failure of SAVE is counted as an error, with diagnostics or without.
Outcome refuseSave(DBEngine& engine, std::string_view message) {
  engine.countError();
  return refuse(message);
}
}  // namespace

// SAVE -> "SAVE" N ";"
// Anything but exactly one name is reported and writes no file. A name
// outside the working directory, or a file that cannot be written, is
// reported; an old file of that name then stays as it was. A SAVE line met
// while OPEN replays a file is passed over (with a warning diagnostic).
Outcome saveStatement(TokenList& tokens, DBEngine& engine) {
  if (abandonAtEnd(tokens, engine)) return Outcome::Abandoned;
  if (isReplayed(engine)) {
    if (engine.diagnosing()) reportWarning(engine, tokens.front(), msg::saveInReplayPassedOver(tokens.front()));
    return Outcome::Refused;
  }
  if (tokens.size() != 2) {
    if (engine.diagnosing()) reportError(engine, tokens.size() > 2 ? tokens[1] : tokens.front(), msg::kSaveTakesOneName);
    return refuseSave(engine, msg::kSyntaxError);
  }
  Token nameToken = tokens.front();
  std::string name = take(tokens);
  if (!isWorkingDirectoryName(name)) {
    if (engine.diagnosing()) reportError(engine, nameToken, msg::notInWorkingDirectory("SAVE", name));
    return refuseSave(engine, msg::kSaveInvalidName);
  }
  if (!engine.save(name)) {
    if (engine.diagnosing()) reportError(engine, nameToken, msg::saveFailed(statementFileName(name)));
    return refuseSave(engine, msg::saveCouldNotWrite(statementFileName(name)));
  }
  return Outcome::Done;
}
