// CLOSE: removes every relation of a name from the catalogue.
#include <iostream>

#include "engine/EngineMessages.h"
#include "language/Abandon.h"
#include "language/Diagnose.h"
#include "language/LanguageMessages.h"
#include "language/Tokens.h"
#include "language/statements/Handlers.h"

namespace {
void diagnoseClose(const TokenList& tokens, DBEngine& engine) {
  if (tokens.size() > 2) reportWarning(engine, tokens[1], msg::takesOneName("CLOSE"));
  if (!engine.isRelation(tokens.front()))
    reportError(engine, tokens.front(), msg::noRelationNamed(tokens.front(), relationNames(engine)));
}
}  // namespace

// CLOSE -> "CLOSE" N ";"
// One extra token passes without a message; more are reported and ignored.
Outcome closeStatement(TokenList& tokens, DBEngine& engine) {
  if (abandonAtEnd(tokens, engine)) return Outcome::Abandoned;
  if (tokens.size() > 3) std::cout << msg::kSyntaxError;
  if (engine.diagnosing()) diagnoseClose(tokens, engine);
  engine.deleteRelation(take(tokens));
  return Outcome::Done;
}
