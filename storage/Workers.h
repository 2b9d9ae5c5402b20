#pragma once
// The threads a step may use: how many, and the pool that has them
// (WorkerThreads.h runs steps on them). A small value, passed down to every
// operator that runs on several threads.

#include <algorithm>
#include <atomic>

class WorkerPool;

// Whether the statement that runs a step has been asked to stop: kRunning
// until someone (a Ctrl-C) sets kAskedToStop; a step that then leaves tasks
// unrun sets kStopped, and its result is incomplete and must not be used.
// Lock-free, so that a signal handler may set it.
enum class Cancellation : int { kRunning, kAskedToStop, kStopped };
using CancellationFlag = std::atomic<Cancellation>;

// No pool: a step on several threads starts a pool of its own and ends it
// again. With a cancellation flag, the step's tasks are left unrun once it
// asks to stop (see runTasks); without one, every task runs.
class Workers {
 public:
  Workers(unsigned threads = 1) : threads(std::max(1u, threads)) {}  // NOLINT: a thread count converts
  Workers(unsigned threads, WorkerPool* pool, CancellationFlag* cancellation = nullptr)
      : threads(std::max(1u, threads)), pool(pool), cancellation(cancellation) {}
  unsigned count() const { return threads; }
  WorkerPool* sharedPool() const { return pool; }

  // Whether the tasks are to be left unrun; marks the flag kStopped if so,
  // since a task will then be.
  bool stopNow() const {
    if (cancellation == nullptr || cancellation->load(std::memory_order_relaxed) == Cancellation::kRunning) {
      return false;
    }
    cancellation->store(Cancellation::kStopped, std::memory_order_relaxed);
    return true;
  }
  // The same workers, whose tasks always run: for steps whose result is
  // used whatever happens (writing the log of what was already changed).
  Workers uncancellable() const { return Workers(threads, pool); }

 private:
  unsigned threads;
  WorkerPool* pool = nullptr;
  CancellationFlag* cancellation = nullptr;
};

