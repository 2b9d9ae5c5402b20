#include "storage/Platform.h"

#include <emscripten/stack.h>

std::size_t stackLimitBytes() { return emscripten_stack_get_base() - emscripten_stack_get_end(); }

// A page or a script host is never a terminal, whatever isatty says there.
bool isTerminal(int /*descriptor*/) { return false; }
