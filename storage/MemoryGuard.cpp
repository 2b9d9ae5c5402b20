#include "storage/MemoryGuard.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace {
using Clock = std::chrono::steady_clock;

// The headroom last read and when, for every thread of the process: the
// limits are the process's own, so is what was read of them.
struct HeadroomReading {
  std::atomic<std::int64_t> readAt{INT64_MIN};  // Clock ticks
  std::atomic<std::size_t> room{0};
};

HeadroomReading& reading() {
  static HeadroomReading shared;
  return shared;
}

std::int64_t now() { return Clock::now().time_since_epoch().count(); }

constexpr std::int64_t kFreshTicks =
    std::chrono::duration_cast<Clock::duration>(std::chrono::milliseconds(kHeadroomMilliseconds)).count();

// Takes `bytes` off the room kept, never below none.
void take(std::size_t bytes) {
  std::atomic<std::size_t>& room = reading().room;
  std::size_t kept = room.load(std::memory_order_relaxed);
  while (kept != SIZE_MAX && !room.compare_exchange_weak(kept, kept > bytes ? kept - bytes : 0, std::memory_order_relaxed)) {
  }
}
}  // namespace

std::size_t memoryHeadroom() {
  HeadroomReading& last = reading();
  std::int64_t at = now();
  std::int64_t readAt = last.readAt.load(std::memory_order_acquire);
  if (readAt != INT64_MIN && at - readAt < kFreshTicks) return last.room.load(std::memory_order_relaxed);
  std::size_t room = measureMemoryHeadroom();
  last.room.store(room, std::memory_order_relaxed);
  last.readAt.store(at, std::memory_order_release);
  return room;
}

bool memoryAllows(std::size_t bytes) {
  std::size_t room = memoryHeadroom();
  return room >= kMemoryReserve && bytes <= room - kMemoryReserve;
}

bool memoryGrants(std::size_t bytes) {
  if (!memoryAllows(bytes)) return false;
  take(bytes);
  return true;
}

void memoryReturned(std::size_t bytes) {
  std::atomic<std::size_t>& room = reading().room;
  std::size_t kept = room.load(std::memory_order_relaxed);
  while (kept != SIZE_MAX &&
         !room.compare_exchange_weak(kept, SIZE_MAX - kept > bytes ? kept + bytes : SIZE_MAX - 1,
                                     std::memory_order_relaxed)) {
  }
}
