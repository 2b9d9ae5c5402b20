#include "engine/Refusal.h"

#include <iostream>

Relation refuseOperands(std::string_view message, DBEngine& engine) {
  std::cout << message;
  engine.haltRun(DBEngine::kAbandonStatement);
  return Relation(kTempName);
}
