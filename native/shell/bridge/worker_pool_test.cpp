/*
 * Uses latches and promises to order events across threads and test four things. Every task runs
 * once and never on the posting thread. The pool grows to its limit while tasks block and queues
 * the rest. shutdown destroys queued tasks before it waits for the running one. A task posted
 * after shutdown is destroyed without running.
 */
#include "shell/bridge/worker_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <set>
#include <thread>

namespace shell {
namespace {

// Sets a flag when destroyed, to see whether a dropped task let go of what it owned.
struct DestroyFlag {
  explicit DestroyFlag(std::promise<void>* destroyed) : destroyed_(destroyed) {}
  // The moved-from flag is nulled, so only the last holder sets the promise. A second set_value
  // would throw.
  DestroyFlag(DestroyFlag&& other) noexcept : destroyed_(std::exchange(other.destroyed_, nullptr)) {}
  ~DestroyFlag() {
    if (destroyed_) destroyed_->set_value();
  }
  std::promise<void>* destroyed_;
};

// A latch of 200 lets the test wait for every task without sleeping.
TEST(WorkerPool, RunsEveryTaskOnceAndNeverOnThePostingThread) {
  WorkerPool pool(4);
  constexpr int kTasks = 200;
  std::latch done(kTasks);
  std::atomic<int> onCaller{0}, runs{0};
  const auto caller = std::this_thread::get_id();
  for (int i = 0; i < kTasks; ++i)
    pool.post([&] {
      if (std::this_thread::get_id() == caller) ++onCaller;
      ++runs;
      done.count_down();
    });
  done.wait();
  EXPECT_EQ(runs, kTasks);
  EXPECT_EQ(onCaller, 0);
  EXPECT_LE(pool.threadCount(), 4u);
}

TEST(WorkerPool, GrowsToItsLimitWhileBusyAndQueuesTheRest) {
  WorkerPool pool(3);
  std::promise<void> gate;
  std::shared_future<void> open = gate.get_future().share();
  std::atomic<int> running{0}, peak{0};
  std::latch started(3), finished(5);
  for (int i = 0; i < 5; ++i)
    pool.post([&, i, open] {
      int now = ++running;
      // A compare-and-swap loop that raises `peak` to `now` unless another thread has already set
      // it higher.
      for (int seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) {
      }
      if (i < 3) started.count_down();
      open.wait();
      --running;
      finished.count_down();
    });
  // The first three tasks block on the gate, so no thread is idle when the next task is posted and
  // the pool grows to three. The last two tasks wait in the queue.
  EXPECT_EQ(pool.threadCount(), 3u);
  started.wait();
  gate.set_value();
  finished.wait();
  EXPECT_EQ(peak, 3);
}

// With one thread the second task stays queued while the first blocks. shutdown swaps out the
// queue and clears it before joining, so the flag fires while the first task is still waiting on
// the gate; otherwise the wait on `dropped` would never end.
TEST(WorkerPool, ShutdownDropsQueuedTasksAndWaitsForTheRunningOne) {
  WorkerPool pool(1);
  std::promise<void> started, gate, dropped;
  std::atomic<bool> firstFinished{false}, secondRan{false};
  pool.post([&] {
    started.set_value();
    gate.get_future().wait();
    firstFinished = true;
  });
  pool.post([&secondRan, flag = DestroyFlag(&dropped)] { secondRan = true; });
  started.get_future().wait();

  std::thread stopper([&] { pool.shutdown(); });
  dropped.get_future().wait();  // the queued task is let go before the running one ends
  gate.set_value();
  stopper.join();
  EXPECT_TRUE(firstFinished);
  EXPECT_FALSE(secondRan);
}

TEST(WorkerPool, TaskPostedAfterShutdownIsDestroyedUnrun) {
  WorkerPool pool(2);
  pool.shutdown();
  std::promise<void> destroyed;
  bool ran = false;
  pool.post([&ran, flag = DestroyFlag(&destroyed)] { ran = true; });
  // post destroys the task before it returns, so the future is ready even with a zero timeout.
  EXPECT_EQ(destroyed.get_future().wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace shell
