#pragma once
// The shell's own commands: lines that begin with "." in any input. They are
// run by the shell, never logged and never saved.

#include <span>
#include <string>
#include <string_view>

#include "engine/DBEngine.h"

// A command's handler gets the words after its name (split at white space).
using DotHandler = void (*)(std::span<const std::string> arguments, DBEngine& engine);

struct DotCommand {
  std::string_view name;   // with its "."
  DotHandler handler;
  std::string_view help;   // one line: the usage and what it does
};

// Every command, in the order help lists them.
std::span<const DotCommand> dotCommands();

// True when `line` is a shell command: its first byte after white space is ".".
bool isDotCommand(std::string_view line);
// Runs the shell command on `line`; an unknown one is reported on standard
// error and counted as an error.
void runDotCommand(std::string_view line, DBEngine& engine);
// A line of any input: a shell command, or a statement for parse. Under the
// plain language (extensions off, relsh --seed) every line is a statement.
void runShellLine(const std::string& line, DBEngine& engine);
