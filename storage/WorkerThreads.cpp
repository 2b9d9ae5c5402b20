#include "storage/WorkerThreads.h"

#include "storage/MemoryGuard.h"

namespace {
// How long an idle helper watches for the next batch before it sleeps:
// about 50 microseconds. Longer watches cost more than they save on a
// machine whose processors are shared, where they keep the threads that
// still work off their processors.
constexpr int kWatchRounds = 2000;

// A helper's stack: its tasks are loops over rows, which never recurse far.
// Small, because under an address-space limit every thread's stack counts.
constexpr std::size_t kHelperStack = std::size_t{1} << 20;

void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}
}  // namespace

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    stopping = true;
  }
  wake.notify_all();
  for (PlatformThread& thread : threads) joinThread(thread);
}

void WorkerPool::helperMain(void* pool) { static_cast<WorkerPool*>(pool)->serve(); }

void WorkerPool::work(Batch& batch, std::size_t workerIndex) {
  for (std::size_t index; (index = batch.next.fetch_add(1, std::memory_order_relaxed)) < batch.taskCount;) {
    batch.call(batch.task, index, workerIndex);
  }
}

// `inside` is raised before `open` is read and the caller closes `open`
// before it waits for `inside` to fall (all in one total order), so a helper
// either sees the batch closed or is waited for.
void WorkerPool::join(std::uint64_t seen) {
  inside.fetch_add(1);
  Batch* batch = open.load();
  if (batch != nullptr && epoch.load() == seen) {
    std::size_t seat = batch->joined.fetch_add(1) + 1;
    if (seat <= batch->seats) work(*batch, seat);
  }
  inside.fetch_sub(1);
}

void WorkerPool::serve() {
  std::uint64_t seen = epoch.load();
  while (!stopping.load()) {
    for (int round = 0; round < kWatchRounds && epoch.load(std::memory_order_relaxed) == seen; ++round) relax();
    if (epoch.load() == seen) {
      std::unique_lock<std::mutex> lock(mutex);
      sleepers.fetch_add(1);
      wake.wait(lock, [&] { return stopping.load() || epoch.load() != seen; });
      sleepers.fetch_sub(1);
    }
    if (stopping.load()) return;
    seen = epoch.load();
    join(seen);
  }
}

void WorkerPool::grow(std::size_t wanted) {
  while (!cannotGrow && threads.size() < wanted) {
    PlatformThread thread;
    // Threads may not take the room that the statements need: a helper starts
    // only while memory could hold many more stacks like its own.
    if (!memoryAllows(64 * kHelperStack) || !startThread(thread, helperMain, this, kHelperStack)) {
      cannotGrow = true;
      break;
    }
    threads.push_back(thread);
  }
}

void WorkerPool::run(std::size_t workers, std::size_t taskCount, TaskCall call, const void* task) {
  Batch mine{call, task, taskCount, 0};
  if (busy.test_and_set(std::memory_order_acquire)) {
    work(mine, 0);
    return;
  }
  grow(workers - 1);
  mine.seats = std::min(workers - 1, threads.size());
  if (mine.seats > 0) {
    open.store(&mine);
    epoch.fetch_add(1);
    if (sleepers.load() > 0) {
      // Taking the lock orders this wake after a sleeper's test of `epoch`.
      { std::lock_guard<std::mutex> lock(mutex); }
      wake.notify_all();
    }
  }
  work(mine, 0);
  if (mine.seats > 0) {
    open.store(nullptr);
    while (inside.load() != 0) std::this_thread::yield();
  }
  busy.clear(std::memory_order_release);
}
