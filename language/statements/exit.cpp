// EXIT: ends the run with status 0, saving nothing (see DBEngine::haltRun).
#include "language/statements/Handlers.h"

// EXIT -> "EXIT" ";"
Outcome exitStatement(TokenList&, DBEngine& engine) {
  engine.haltRun(0);
  return Outcome::Fatal;
}
