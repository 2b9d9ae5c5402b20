#pragma once
// An interactive session: a banner, then a prompt per line until EXIT ;,
// .quit or the end of input. A fatal error ends its statement, not the
// session: the message is printed, the statement changes nothing, and every
// relation stays. Diagnostics name the source "relsh" and echo the line.

#include <string_view>

#include "shell/LineEditor.h"
#include "shell/Shell.h"

// Sets the engine's session exit policy and runs lines from `editor` until
// EXIT ;, .quit or the end of input. Returns the exit status, 0.
int runInteractive(Shell& shell, LineEditor& editor, std::string_view version);
