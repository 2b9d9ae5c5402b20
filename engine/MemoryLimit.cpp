#include "engine/MemoryLimit.h"

#include <unistd.h>

#include <cstdint>
#include <iostream>

#include "engine/DBEngine.h"
#include "engine/EngineMessages.h"

namespace {
constexpr std::size_t kCellOverhead = sizeof(std::uint64_t);  // one end offset per cell

std::size_t physicalMemory() {
  long pages = sysconf(_SC_PHYS_PAGES);
  long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return SIZE_MAX;
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(pageSize);
}
}  // namespace

std::size_t resultBytes(std::size_t cells, std::size_t bytes) {
  std::size_t overhead = 0;
  std::size_t total = 0;
  if (__builtin_mul_overflow(cells, kCellOverhead, &overhead)) return SIZE_MAX;
  if (__builtin_add_overflow(overhead, bytes, &total)) return SIZE_MAX;
  return total;
}

bool refuseBeyondMemory(std::size_t bytes, DBEngine& engine) {
  if (bytes <= physicalMemory()) return false;
  std::cout << msg::kBeyondMemory;
  engine.haltRun(DBEngine::kAbandonStatement);
  return true;
}
