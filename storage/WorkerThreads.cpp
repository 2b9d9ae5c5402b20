#include "storage/WorkerThreads.h"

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

// A helper joins each batch that has a seat left, and tells the caller when
// the last helper inside has left it.
void WorkerPool::serve() {
  std::unique_lock<std::mutex> lock(mutex);
  for (;;) {
    wake.wait(lock, [&] { return stopping || (batch != nullptr && batch->joined < batch->seats); });
    if (stopping) return;
    Batch& joined = *batch;
    std::size_t workerIndex = ++joined.joined;
    ++inside;
    lock.unlock();
    work(joined, workerIndex);
    lock.lock();
    if (--inside == 0) finished.notify_one();
  }
}

void WorkerPool::grow(std::size_t wanted) {
  while (!cannotGrow && threads.size() < wanted) {
    PlatformThread thread;
    if (!startThread(thread, helperMain, this)) {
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
  {
    std::lock_guard<std::mutex> lock(mutex);
    mine.seats = std::min(workers - 1, threads.size());
    batch = &mine;
  }
  if (mine.seats > 0) wake.notify_all();
  work(mine, 0);
  {
    // Closed to helpers not yet in, then left by those in: none touches it after.
    std::unique_lock<std::mutex> lock(mutex);
    batch = nullptr;
    finished.wait(lock, [&] { return inside == 0; });
  }
  busy.clear(std::memory_order_release);
}
