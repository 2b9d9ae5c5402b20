// SAVE: writes the command log to the named statement file.
#include <iostream>

#include "engine/FileName.h"
#include "language/Abandon.h"
#include "language/Diagnose.h"
#include "language/LanguageMessages.h"
#include "language/Tokens.h"
#include "language/statements/Handlers.h"

// SAVE -> "SAVE" N ";"
// Extra tokens are reported and then ignored. A name outside the working
// directory, or a file that cannot be written, is reported; an old file of
// that name then stays as it was.
Outcome saveStatement(TokenList& tokens, DBEngine& engine) {
  if (abandonAtEnd(tokens, engine)) return Outcome::Abandoned;
  if (tokens.size() > 2) {
    std::cout << msg::kSyntaxError;
    if (engine.diagnosing()) reportWarning(engine, tokens[1], msg::takesOneName("SAVE"));
  }
  Token nameToken = tokens.front();
  std::string name = take(tokens);
  if (!isWorkingDirectoryName(name)) {
    std::cout << msg::kSaveInvalidName;
    if (engine.diagnosing()) reportError(engine, nameToken, msg::notInWorkingDirectory("SAVE", name));
    return Outcome::Refused;
  }
  if (!engine.save(name)) {
    std::cout << msg::saveCouldNotWrite(statementFileName(name));
    if (engine.diagnosing()) reportError(engine, nameToken, msg::saveFailed(statementFileName(name)));
    return Outcome::Refused;
  }
  return Outcome::Done;
}
