#include "storage/Platform.h"

#include <emscripten/stack.h>

std::size_t stackLimitBytes() { return emscripten_stack_get_base() - emscripten_stack_get_end(); }

// A page or a script host is never a terminal, whatever isatty says there.
bool isTerminal(int /*descriptor*/) { return false; }

// The module is built without threads: every step runs on the page's thread.
bool startThread(PlatformThread& /*thread*/, void (*/*entry*/)(void*), void* /*argument*/, std::size_t /*stackBytes*/) {
  return false;
}
void joinThread(PlatformThread& /*thread*/) {}

// The module's heap only grows: freed memory is always kept.
void keepFreedMemory() {}
