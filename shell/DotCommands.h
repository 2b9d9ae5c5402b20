#pragma once
// The shell's own commands: lines whose first token begins with ".". They run
// here instead of through parse, so they are never logged and never saved.
// Only when the engine's `extensions` setting is on (relsh --seed passes such
// lines to parse, as the plain language has it).

#include <string>
#include <string_view>

#include "engine/DBEngine.h"
#include "language/TokenList.h"

struct DotCommand {
  std::string_view name;  // ".explain"
  // Runs the command; `arguments` are the line's tokens after the name.
  void (*run)(const TokenList& arguments, DBEngine& engine);
  std::string_view help;  // one line: the form and what it does
};

// When `line` is a shell command, runs it (an unknown one gets a message on
// standard error and counts as an error) and returns true; otherwise false.
bool runDotCommand(const std::string& line, DBEngine& engine);
