#include "shell/bridge/worker_pool.h"

#include <algorithm>

namespace shell {

WorkerPool::WorkerPool(std::size_t maxThreads) : maxThreads_(std::max<std::size_t>(1, maxThreads)) {}

WorkerPool::~WorkerPool() { shutdown(); }

void WorkerPool::post(Task task) {
  std::unique_lock lock(mutex_);
  if (stopping_) {
    lock.unlock();
    return;  // `task` is destroyed here, outside the lock: its destructor may post again
  }
  queue_.push_back(std::move(task));
  // A new thread only when no idle one will pick the task up.
  if (idle_ < queue_.size() && threads_.size() < maxThreads_) threads_.emplace_back([this] { workLoop(); });
  lock.unlock();
  wake_.notify_one();
}

void WorkerPool::shutdown() {
  std::deque<Task> dropped;
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    dropped.swap(queue_);
    threads.swap(threads_);
  }
  wake_.notify_all();
  dropped.clear();
  for (std::thread& thread : threads) thread.join();
}

std::size_t WorkerPool::threadCount() const {
  std::lock_guard lock(mutex_);
  return threads_.size();
}

void WorkerPool::workLoop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    --idle_;
    if (stopping_) return;
    Task task = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    task();
    task = Task();  // destroy what the task owns before taking the lock again
    lock.lock();
  }
}

}  // namespace shell
