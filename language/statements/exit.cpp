// EXIT: ends the run with status 0, saving nothing (see DBEngine::haltRun).
#include "language/Parser.h"

// EXIT -> "EXIT" ";"
TokenList exitCMD(TokenList tokens, DBEngine& engine) {
  engine.haltRun(0);
  return tokens;
}
