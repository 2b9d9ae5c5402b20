// EXIT: ends the run with status 0, saving nothing (see DBEngine::haltRun).
#include "language/Diagnose.h"
#include "language/LanguageMessages.h"
#include "language/Parser.h"

// EXIT -> "EXIT" ";"
TokenList exitCMD(TokenList tokens, DBEngine& engine) {
  if (engine.diagnosing() && tokens.size() > 1) reportWarning(engine, tokens.front(), msg::tokensIgnored(tokens.front()));
  engine.haltRun(0);
  return tokens;
}
