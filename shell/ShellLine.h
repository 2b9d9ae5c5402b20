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

// Takes `line`, line `number` of its source, as the shell reads it. In the
// relsh language a statement runs once its ";" is read, so it may span lines
// (one of the shell's own commands is one line, and only between statements);
// the plain language runs each line as it comes.
void readShellLine(const std::string& line, std::size_t number, Shell& shell);
// At the end of a source: runs the statement whose ";" never came, which
// reports that it is not ended. Nothing when no statement is pending.
void finishShellLines(Shell& shell);
