// The memory limit of a WebAssembly module (see MemoryGuard.h): its heap
// grows up to the maximum it was linked with, and what lies above the
// present top of the heap is what can still be had.
#include <emscripten/heap.h>
#include <unistd.h>

#include <cstdint>

#include "storage/MemoryGuard.h"

std::size_t measureMemoryHeadroom() {
  auto top = reinterpret_cast<std::uintptr_t>(sbrk(0));
  std::size_t maximum = emscripten_get_heap_max();
  return maximum > top ? maximum - top : 0;
}
