// The worker pool: every task runs once, on a worker index below the count,
// batch after batch on the same threads; a batch started from inside a task
// or from a second thread runs on its caller's thread.
#include "storage/WorkerThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Runs `tasks` tasks on `workers`, checking each ran once with a fitting
// worker index.
void expectEachTaskOnce(Workers workers, std::size_t tasks) {
  std::vector<std::atomic<int>> runs(tasks);
  std::atomic<bool> indexFits{true};
  runTasks(workers, tasks, [&](std::size_t task, std::size_t worker) {
    runs[task].fetch_add(1);
    if (worker >= workerCount(workers, tasks)) indexFits = false;
  });
  for (std::size_t task = 0; task < tasks; ++task) ASSERT_EQ(runs[task].load(), 1) << "task " << task;
  EXPECT_TRUE(indexFits.load());
}

TEST(WorkerPoolTest, RunsEveryTaskOnceBatchAfterBatch) {
  WorkerPool pool;
  for (unsigned threads : {1u, 2u, 7u, 16u}) {
    for (std::size_t tasks : {std::size_t{0}, std::size_t{1}, std::size_t{3}, std::size_t{100}}) {
      SCOPED_TRACE(testing::Message() << threads << " threads, " << tasks << " tasks");
      for (int batch = 0; batch < 50; ++batch) expectEachTaskOnce(Workers(threads, &pool), tasks);
    }
  }
  expectEachTaskOnce(Workers(5), 40);  // no pool: one is started for the batch
}

TEST(WorkerPoolTest, ABatchInsideATaskRunsOnItsCallersThread) {
  WorkerPool pool;
  Workers workers(4, &pool);
  std::atomic<int> inner{0};
  runTasks(workers, 8, [&](std::size_t, std::size_t) {
    std::thread::id caller = std::this_thread::get_id();
    runTasks(workers, 5, [&](std::size_t, std::size_t worker) {
      if (std::this_thread::get_id() == caller && worker == 0) inner.fetch_add(1);
    });
  });
  EXPECT_EQ(inner.load(), 8 * 5);
}

TEST(WorkerPoolTest, TwoThreadsMayShareAPool) {
  WorkerPool pool;
  std::atomic<long> total{0};
  auto batches = [&] {
    for (int batch = 0; batch < 200; ++batch) {
      runTasks(Workers(6, &pool), 30, [&](std::size_t task, std::size_t) { total.fetch_add(static_cast<long>(task)); });
    }
  };
  std::thread other(batches);
  batches();
  other.join();
  EXPECT_EQ(total.load(), 2L * 200 * (29 * 30 / 2));
}

}  // namespace
