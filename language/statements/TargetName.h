#pragma once
// The opening of CREATE TABLE, INSERT INTO and DELETE FROM: a keyword and the
// relation name after it.

#include <optional>
#include <string>
#include <string_view>

#include "engine/DBEngine.h"
#include "language/TokenList.h"

// keyword-and-name -> keyword N
// Removes both and returns the name. When the first token is not `keyword`
// writes `wrongKeyword`, and when no name follows writes "Syntax error!"; then
// returns nullopt (with a diagnostic of each).
std::optional<std::string> readKeywordAndName(TokenList& tokens, std::string_view keyword,
                                              std::string_view wrongKeyword, DBEngine& engine);
