#pragma once
// What Tab offers in an interactive session: the words that may complete the
// word being typed, from the statement words, the operator words, the names
// of the relations and their columns, and, on a line of the shell's own, its
// commands and their arguments.

#include <string>
#include <string_view>
#include <vector>

#include "engine/DBEngine.h"

// Every candidate that begins with `word`, the word that ends the text
// `before` (the line up to the cursor), sorted and each once.
std::vector<std::string> completionsFor(std::string_view before, std::string_view word, const DBEngine& engine);
