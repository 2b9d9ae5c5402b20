#pragma once
// What relsh asks of the platform it runs on, answered by one file per
// platform (storage/platform/posix/, storage/platform/wasm/; the build picks
// one): the stack the running thread may use and whether a descriptor is a
// terminal. The memory limits are memoryHeadroom (MemoryGuard.h).
//
// Under WebAssembly there is no terminal (isatty says yes to everything
// there), the stack is the one the module was linked with (getrlimit reports
// another), and the heap grows up to the module's maximum.

#include <cstddef>

// Bytes of stack the running thread has in all.
std::size_t stackLimitBytes();

// Whether `descriptor` is a terminal that a person reads or types at.
bool isTerminal(int descriptor);
