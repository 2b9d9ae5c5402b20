#pragma once
// Runs a batch of independent tasks on a few threads, the calling thread
// among them, and returns when every task has finished.
//
// Tasks 0 .. taskCount - 1 are handed out in order, each to the next thread
// that is free; task(taskIndex, workerIndex) is given a worker index below
// workerCount(workers, taskCount), so that each worker may keep scratch space
// of its own that the caller allocated beforehand. Tasks must not write what
// another task reads or writes. With one thread, or one task, every task runs
// on the calling thread, in order.
//
// The threads come from a WorkerPool, started when first needed and kept
// for the steps after, since starting a dozen threads costs about as much as
// a parallel step over 10^6 rows. A pool that cannot start a thread, or
// whose thread's stack memory cannot spare (MemoryGuard.h), works with those
// it has from then on, down to the calling thread alone: results never
// depend on how many threads ran.

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "storage/Platform.h"
#include "storage/Workers.h"

class WorkerPool {
 public:
  // How the pool calls a task: call(task, taskIndex, workerIndex).
  using TaskCall = void (*)(const void* task, std::size_t taskIndex, std::size_t workerIndex);

  WorkerPool() = default;
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;
  ~WorkerPool();

  // Runs every task on the calling thread and up to `workers` - 1 of the
  // pool's threads. A call made while the pool runs another batch (a task
  // that runs tasks, or a second thread) runs its tasks on its own thread.
  void run(std::size_t workers, std::size_t taskCount, TaskCall call, const void* task);

 private:
  struct Batch {
    TaskCall call;
    const void* task;
    std::size_t taskCount;
    std::size_t seats;                    // helpers that may join
    std::atomic<std::size_t> next{0};     // the next task to hand out
    std::atomic<std::size_t> joined{0};   // seats taken
  };
  static void helperMain(void* pool);
  void serve();
  // Works on the batch published as `epoch`, if it is still open and has a seat.
  void join(std::uint64_t epoch);
  static void work(Batch& batch, std::size_t workerIndex);
  // Starts threads until there are `wanted`, or none more can be had.
  void grow(std::size_t wanted);

  // A helper that has finished a batch watches for the next one for a
  // while before it sleeps: the steps of one statement follow each other
  // within microseconds, and waking a sleeping thread takes tens of them.
  std::atomic<std::uint64_t> epoch{0};   // one more for every batch published
  std::atomic<Batch*> open{nullptr};     // the batch helpers may join
  std::atomic<std::size_t> inside{0};    // helpers that may be reading `open`'s batch
  std::atomic<std::size_t> sleepers{0};  // helpers waiting on `wake`
  std::atomic<bool> stopping{false};
  std::atomic_flag busy = ATOMIC_FLAG_INIT;
  std::mutex mutex;
  std::condition_variable wake;
  bool cannotGrow = false;
  std::vector<PlatformThread> threads;
};

inline std::size_t workerCount(Workers workers, std::size_t taskCount) {
  return std::max<std::size_t>(1, std::min<std::size_t>(workers.count(), taskCount));
}

// Each task is first checked against the workers' cancellation flag (the
// check point of an operator, whose tasks are its runs of rows): once the
// statement is asked to stop, the tasks not begun are left unrun.
template <typename Task>
void runTasks(Workers workers, std::size_t taskCount, const Task& task) {
  std::size_t count = workerCount(workers, taskCount);
  if (count == 1) {
    for (std::size_t index = 0; index < taskCount && !workers.stopNow(); ++index) task(index, std::size_t{0});
    return;
  }
  struct Checked {
    const Task& task;
    Workers workers;
  } checked{task, workers};
  WorkerPool::TaskCall call = [](const void* erased, std::size_t index, std::size_t worker) {
    const Checked& run = *static_cast<const Checked*>(erased);
    if (!run.workers.stopNow()) run.task(index, worker);
  };
  if (workers.sharedPool() != nullptr) {
    workers.sharedPool()->run(count, taskCount, call, &checked);
    return;
  }
  WorkerPool ownPool;
  ownPool.run(count, taskCount, call, &checked);
}
