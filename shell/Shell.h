#pragma once
// What the shell keeps besides the engine while it runs lines: the state its
// own commands (DotCommands.h) set, and where diagnostics go.

#include <string>

#include "engine/DBEngine.h"
#include "language/relsh/StatementEnd.h"
#include "shell/DiagnosticPrinter.h"

// A relsh statement being read over several lines, until its ;.
struct PendingStatement {
  std::string text;           // the lines read, each with its line feed
  std::size_t firstLine = 0;  // the number of its first line
  StatementEnd end;
};

struct Shell {
  explicit Shell(DBEngine& engine) : engine(engine) {}

  DBEngine& engine;
  DiagnosticPrinter diagnostics;  // the engine's sink unless --seed
  bool bail = false;              // -bail, .bail on: a script ends at its first error
  bool timer = false;             // .timer on: "Run Time: ..." after each statement
  bool quit = false;              // .quit was given: no further line runs
  PendingStatement pending;       // relsh language: lines of a statement not yet ended
};
