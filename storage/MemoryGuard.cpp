#include "storage/MemoryGuard.h"

bool memoryAllows(std::size_t bytes) {
  std::size_t room = memoryHeadroom();
  return room >= kMemoryReserve && bytes <= room - kMemoryReserve;
}
