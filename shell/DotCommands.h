#pragma once
// The shell's own commands: lines whose first token begins with ".", in any
// input (terminal, -c, FILE). They run here instead of through parse, so they
// are never logged and never saved. Under the plain language (relsh --seed)
// there are none: every line is a statement.
//
// Adding a command is one entry in the table of DotCommands.cpp and a handler
// in a file of its own under shell/commands/ (declared in Handlers.h), its
// help line in ShellMessages.h.

#include <span>
#include <string_view>

#include "language/TokenList.h"
#include "shell/Shell.h"

struct DotCommand {
  std::string_view name;  // with its ".": ".tables"
  // Runs the command. `arguments` are the line's tokens after the name, read
  // as a statement's are (quoted values as one token where the language has
  // them); they view the line, so columnOf-style positions work on them.
  void (*run)(const TokenList& arguments, Shell& shell);
  std::string_view help;  // one line: the form and what it does
};

// Every command, in the order .help lists them.
std::span<const DotCommand> dotCommands();
// The command named `name` (with its "."), or nullptr.
const DotCommand* findDotCommand(std::string_view name);

// True when `line` is a shell command: its first byte after white space is ".".
bool isDotCommand(std::string_view line);
// Runs the shell command on `line`. An unknown one is an error diagnostic.
void runDotCommand(const std::string& line, Shell& shell);
