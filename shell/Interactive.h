#pragma once
// An interactive session: a banner, then a prompt per line until EXIT ; or
// the end of input. A fatal error ends its statement, not the session: the
// message is printed, the statement changes nothing, and every relation stays.

#include <string_view>

#include "engine/DBEngine.h"
#include "shell/LineEditor.h"

// Sets the engine's session exit policy and runs lines from `editor` until
// EXIT ; or the end of input. Returns the exit status, 0.
int runInteractive(DBEngine& engine, LineEditor& editor, std::string_view version);
