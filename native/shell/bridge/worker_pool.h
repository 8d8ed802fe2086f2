#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "shell/bridge/task.h"

namespace shell {

// The background threads on which command handlers run, so that the GTK main thread never waits
// for a database, a disk or a D-Bus call. Threads start on first use and the pool grows while
// every thread is busy, up to `maxThreads`; a task posted when all are busy waits its turn.
// Thread-safe.
class WorkerPool {
 public:
  static constexpr std::size_t kDefaultMaxThreads = 16;

  explicit WorkerPool(std::size_t maxThreads = kDefaultMaxThreads);
  ~WorkerPool();  // shutdown()
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Queues `task`. After shutdown() the task is destroyed without running. Any thread.
  void post(Task task);

  // Destroys the tasks still queued, then waits for the running ones to end. Blocks; must not
  // be called from a task of this pool.
  void shutdown();

  std::size_t threadCount() const;

 private:
  void workLoop();

  const std::size_t maxThreads_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Task> queue_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace shell
