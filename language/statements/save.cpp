// SAVE: writes the command log to the named statement file.
#include <iostream>

#include "engine/FileName.h"
#include "language/Abandon.h"
#include "language/Parser.h"
#include "language/Tokens.h"
#include "language/LanguageMessages.h"

namespace {
// A file that OPEN replays is read, never written: a SAVE line in it (from a
// file written by other means) would overwrite the file being read.
bool isReplayed(DBEngine& engine) { return !engine.interpreter().openFiles.empty(); }

void reportFailure(DBEngine& engine, std::string_view message) {
  std::cout << message;
  engine.countError();
}
}  // namespace

// SAVE -> "SAVE" N ";"
// Anything but exactly one name is reported and writes no file. A name
// outside the working directory, or a file that cannot be written, is
// reported; an old file of that name then stays as it was. Every failure is
// counted on the engine as an error.
TokenList saveCMD(TokenList tokens, DBEngine& engine) {
  if (abandonAtEnd(tokens, engine)) return tokens;
  if (isReplayed(engine)) {
    std::cerr << msg::saveInReplayPassedOver(tokens.front());
    return tokens;
  }
  if (tokens.size() != 2) {
    reportFailure(engine, msg::kSyntaxError);
    return tokens;
  }
  std::string name = take(tokens);
  if (!isWorkingDirectoryName(name)) {
    reportFailure(engine, msg::kSaveInvalidName);
  } else if (!engine.save(name)) {
    reportFailure(engine, msg::saveCouldNotWrite(statementFileName(name)));
  }
  return tokens;
}
