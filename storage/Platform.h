#pragma once
// What relsh asks of the platform it runs on, answered by one file per
// platform (storage/platform/posix/, storage/platform/wasm/; the build picks
// one): the stack the running thread may use and whether a descriptor is a
// terminal, and threads. The memory limits are memoryHeadroom (MemoryGuard.h).
//
// Under WebAssembly there is no terminal (isatty says yes to everything
// there), the stack is the one the module was linked with (getrlimit reports
// another), and the heap grows up to the module's maximum.

#include <cstddef>
#include <cstdint>

// Bytes of stack the running thread has in all.
std::size_t stackLimitBytes();

// Whether `descriptor` is a terminal that a person reads or types at.
bool isTerminal(int descriptor);

// A thread of the platform's own, started without exceptions, so that a
// thread that cannot be had is a value (the caller then works alone).
struct PlatformThread {
  std::uintptr_t handle = 0;
};
// Starts entry(argument) on a new thread with a stack of `stackBytes`; false
// when no thread can be started.
bool startThread(PlatformThread& thread, void (*entry)(void*), void* argument, std::size_t stackBytes);
// Waits for a thread that startThread started to end.
void joinThread(PlatformThread& thread);

// Asks the allocator to keep blocks of up to 4 MiB, and up to 64 MiB at the
// top of its one heap, for the next allocations instead of handing them
// back to the system when they are freed. A page the process touches for the
// first time costs the system a fault and a zeroing, which on virtual
// machines costs more than an operator's own work on the page; the
// operators' scratch arrays are freed and asked for again statement after
// statement. A program's choice, made once at its start (the library never
// makes it): relsh makes it.
void keepFreedMemory();
