#include "language/Abandon.h"

#include <iostream>

#include "storage/Messages.h"

void abandonStatement(DBEngine& engine, std::string_view message) {
  std::cout << message;
  engine.haltRun(DBEngine::kAbandonStatement);
}

bool abandonAtEnd(const TokenList& tokens, DBEngine& engine) {
  if (!tokens.empty()) return false;
  abandonStatement(engine, msg::kSyntaxError);
  return true;
}

NestingGuard::NestingGuard(DBEngine& engine) : engine(engine) {
  int depth = ++engine.interpreter().nestingDepth;
  if (depth > kMaxNesting && !engine.halted()) abandonStatement(engine, msg::kNestingTooDeep);
}

NestingGuard::~NestingGuard() { --engine.interpreter().nestingDepth; }
