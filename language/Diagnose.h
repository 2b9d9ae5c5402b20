#pragma once
// Diagnostics from the statement language (see engine/Diagnostics.h): each
// is placed at a token of the running line, so that the shell can name its
// column. Build a diagnostic's text only when engine.diagnosing() is true.

#include <string>
#include <string_view>

#include "engine/DBEngine.h"

// The names of the catalogue's relations in order, each once: "P, Q".
std::string relationNames(const DBEngine& engine);

// The 1-based column of `token` in the outermost running line, when it is a
// view into that line's tokens; 0 otherwise.
std::size_t columnOf(const DBEngine& engine, std::string_view token);

// Reports `text` at `token` (a token of the running line, or "" for the line
// as a whole). An error is counted also when no sink is set.
void reportError(DBEngine& engine, std::string_view token, std::string text);
void reportWarning(DBEngine& engine, std::string_view token, std::string text);
