#include "engine/Refusal.h"

#include <iostream>

Relation refuseOperands(std::string_view message, DBEngine& engine) {
  if (!engine.settings().extensions) std::cout << message;  // the relsh language: results only
  // Also an error on the diagnostics channel (counted, so a script fails).
  std::string_view line = message.ends_with('\n') ? message.substr(0, message.size() - 1) : message;
  engine.diagnose(Severity::Error, 0, std::string(line));
  engine.haltRun(DBEngine::kAbandonStatement);
  return Relation(kTempName);
}
