#pragma once
// The threads a step may use: how many, and the pool that has them
// (WorkerThreads.h runs steps on them). A small value, passed down to every
// operator that runs on several threads.

#include <algorithm>

class WorkerPool;

// No pool: a step on several threads starts a pool of its own and ends it again.
class Workers {
 public:
  Workers(unsigned threads = 1) : threads(std::max(1u, threads)) {}  // NOLINT: a thread count converts
  Workers(unsigned threads, WorkerPool* pool) : threads(std::max(1u, threads)), pool(pool) {}
  unsigned count() const { return threads; }
  WorkerPool* sharedPool() const { return pool; }

 private:
  unsigned threads;
  WorkerPool* pool = nullptr;
};

