#pragma once
// Runs a batch of independent tasks on a few threads of the standard library,
// the calling thread among them, and returns when every task has finished.
//
// Tasks 0 .. taskCount - 1 are handed out in order, each to the next thread
// that is free; task(taskIndex, workerIndex) is given a worker index below
// workerCount(threads, taskCount), so that each worker may keep scratch space
// of its own that the caller allocated beforehand. Tasks must not write what
// another task reads or writes. With one thread, or one task, every task runs
// on the calling thread, in order, and no thread is started.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

inline std::size_t workerCount(unsigned threads, std::size_t taskCount) {
  return std::max<std::size_t>(1, std::min<std::size_t>(threads, taskCount));
}

template <typename Task>
void runTasks(unsigned threads, std::size_t taskCount, const Task& task) {
  std::size_t workers = workerCount(threads, taskCount);
  if (workers == 1) {
    for (std::size_t index = 0; index < taskCount; ++index) task(index, std::size_t{0});
    return;
  }
  std::atomic<std::size_t> next{0};
  auto work = [&](std::size_t worker) {
    for (std::size_t index; (index = next.fetch_add(1, std::memory_order_relaxed)) < taskCount;) {
      task(index, worker);
    }
  };
  std::vector<std::thread> helpers;
  helpers.reserve(workers - 1);
  for (std::size_t worker = 1; worker < workers; ++worker) helpers.emplace_back(work, worker);
  work(0);
  for (std::thread& helper : helpers) helper.join();
}
