#pragma once
// What the shell keeps besides the engine while it runs lines, for its own
// commands (DotCommands.h).

#include "engine/DBEngine.h"

struct Shell {
  explicit Shell(DBEngine& engine) : engine(engine) {}

  DBEngine& engine;
};
