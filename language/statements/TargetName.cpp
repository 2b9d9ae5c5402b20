#include "language/statements/TargetName.h"

#include <iostream>

#include "language/Tokens.h"
#include "language/LanguageMessages.h"

std::optional<std::string> readKeywordAndName(TokenList& tokens, std::string_view keyword,
                                              std::string_view wrongKeyword) {
  if (!nextIs(tokens, keyword)) {
    std::cout << wrongKeyword;
    return std::nullopt;
  }
  tokens.pop_front();
  if (tokens.empty()) {
    std::cout << msg::kSyntaxError;
    return std::nullopt;
  }
  return take(tokens);
}
