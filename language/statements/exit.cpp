// EXIT: ends the run with status 0, saving nothing (see DBEngine::haltRun).
#include "language/Diagnose.h"
#include "language/LanguageMessages.h"
#include "language/statements/Handlers.h"

// EXIT -> "EXIT" ";"
Outcome exitStatement(TokenList& tokens, DBEngine& engine) {
  if (engine.diagnosing() && tokens.size() > 1) reportWarning(engine, tokens.front(), msg::tokensIgnored(tokens.front()));
  engine.haltRun(0);
  return Outcome::Fatal;
}
