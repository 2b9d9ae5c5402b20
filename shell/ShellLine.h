#pragma once
// The shell's handling of one line, whatever it came from (a terminal, -c, a
// FILE, standard input): every line the shell reads goes through here, so
// that what the shell adds to the statement language holds for all inputs.

#include <cstddef>
#include <string>

#include "shell/Shell.h"

// Runs `line` (without its line feed), line `number` of its source: one of
// the shell's own commands (never logged), or a statement through parse,
// timed when .timer is on.
void runShellLine(const std::string& line, std::size_t number, Shell& shell);
