#include "storage/Platform.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <new>

std::size_t stackLimitBytes() {
  constexpr std::size_t kUsual = std::size_t{8} << 20;
  rlimit limit{};
  if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUsual;
  return static_cast<std::size_t>(limit.rlim_cur);
}

bool isTerminal(int descriptor) { return isatty(descriptor) == 1; }

static_assert(sizeof(pthread_t) <= sizeof(std::uintptr_t));

namespace {
struct Start {
  void (*entry)(void*);
  void* argument;
};

void* runStart(void* start) {
  Start what = *static_cast<Start*>(start);
  delete static_cast<Start*>(start);
  what.entry(what.argument);
  return nullptr;
}
}  // namespace

bool startThread(PlatformThread& thread, void (*entry)(void*), void* argument, std::size_t stackBytes) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  auto* start = new (std::nothrow) Start{entry, argument};
  pthread_t handle{};
  bool started = start != nullptr && pthread_attr_setstacksize(&attributes, stackBytes) == 0 &&
                 pthread_create(&handle, &attributes, runStart, start) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) {
    delete start;
    return false;
  }
  thread.handle = static_cast<std::uintptr_t>(handle);
  return true;
}

void joinThread(PlatformThread& thread) { pthread_join(static_cast<pthread_t>(thread.handle), nullptr); }

void keepFreedMemory() {
  // Larger blocks are mapped and given back as they come; the columns and
  // the log are arrays of blocks of their own (ArrayBlocks.h).
  constexpr int kKeptBlock = 4 << 20;
  constexpr int kKeptTop = 64 << 20;
  mallopt(M_MMAP_THRESHOLD, kKeptBlock);
  mallopt(M_TRIM_THRESHOLD, kKeptTop);
  // One heap for every thread, so that what is kept is kept once, not once
  // a thread: the worker threads allocate seldom, in large steps.
  mallopt(M_ARENA_MAX, 1);
}
