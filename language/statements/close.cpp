// CLOSE: removes every relation of a name from the catalogue.
#include <iostream>

#include "language/Abandon.h"
#include "language/Parser.h"
#include "language/Tokens.h"
#include "language/LanguageMessages.h"

// CLOSE -> "CLOSE" N ";"
// One extra token passes without a message; more are reported and ignored.
TokenList closeCMD(TokenList tokens, DBEngine& engine) {
  if (abandonAtEnd(tokens, engine)) return tokens;
  if (tokens.size() > 3) std::cout << msg::kSyntaxError;
  engine.deleteRelation(take(tokens));
  return tokens;
}
