/*
 * Consumes the opening of a statement from the front of the caller's list, so the caller reads on
 * from the token after the name.
 */
#include "language/statements/TargetName.h"

#include <iostream>

#include "language/Diagnose.h"
#include "language/Tokens.h"
#include "language/LanguageMessages.h"

std::optional<std::string> readKeywordAndName(TokenList& tokens, std::string_view keyword,
                                              std::string_view wrongKeyword, DBEngine& engine) {
  if (!nextIs(tokens, keyword)) {
    std::cout << wrongKeyword;
    if (engine.diagnosing()) diagnoseMissingWord(tokens, keyword, engine);
    return std::nullopt;
  }
  tokens.pop_front();
  if (tokens.empty()) {
    std::cout << msg::kSyntaxError;
    diagnoseAtEnd(engine, tokens, msg::needsName(keyword));
    return std::nullopt;
  }
  // Whatever token follows the keyword is taken as the name, even ";" or "(".
  return take(tokens);
}
