#pragma once
// The shell's handling of one line, whatever it came from (a terminal, -c, a
// FILE, standard input): every line the shell reads goes through here, so
// that what the shell adds to the statement language holds for all inputs.

#include <string>

#include "engine/DBEngine.h"

// Runs `line` (without its line feed) on `engine`.
void runShellLine(const std::string& line, DBEngine& engine);
