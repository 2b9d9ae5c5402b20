#pragma once
// What the shell keeps besides the engine while it runs lines: the state its
// own commands (DotCommands.h) set, and where diagnostics go.

#include "engine/DBEngine.h"
#include "shell/DiagnosticPrinter.h"

struct Shell {
  explicit Shell(DBEngine& engine) : engine(engine) {}

  DBEngine& engine;
  DiagnosticPrinter diagnostics;  // the engine's sink unless --seed
  bool bail = false;              // -bail, .bail on: a script ends at its first error
  bool timer = false;             // .timer on: "Run Time: ..." after each statement
  bool quit = false;              // .quit was given: no further line runs
};
