// CLOSE: removes every relation of a name from the catalogue.
#include <iostream>

#include "language/Abandon.h"
#include "language/LanguageMessages.h"
#include "language/Tokens.h"
#include "language/statements/Handlers.h"

// CLOSE -> "CLOSE" N ";"
// One extra token passes without a message; more are reported and ignored.
Outcome closeStatement(TokenList& tokens, DBEngine& engine) {
  if (abandonAtEnd(tokens, engine)) return Outcome::Abandoned;
  if (tokens.size() > 3) std::cout << msg::kSyntaxError;
  engine.deleteRelation(take(tokens));
  return Outcome::Done;
}
