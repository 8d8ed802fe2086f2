#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "schema/sql_command_set.h"

struct sqlite3;

namespace sql {

struct ConnectionOptions {
  bool createFile = false;           // only the connection that creates a new database may create the file
  bool guardAgainstThePage = false;  // for connections that run the page's statements
  std::chrono::milliseconds busyTimeout{5000};
  // After each job, whether the write-ahead log is larger than this (bytes) is noted; 0: never.
  std::int64_t walBound = 0;
  // Once true, the statement running and every later one fail with SQLite's "interrupted", and a
  // wait for a lock ends at once ("database is locked").
  std::shared_ptr<const std::atomic<bool>> interrupted;
};

// One SQLite connection served by a worker thread of its own: the handle is opened, used and
// closed on that thread only. Used by one request at a time (the pool hands it out).
class Connection {
 public:
  // Opens `path` on a new worker thread, waits up to busyTimeout for locks held by others and
  // switches foreign-key enforcement on; guarded connections refuse what page_guard.h lists.
  // The worker keeps its own reference to `options.interrupted`.
  static Result<std::unique_ptr<Connection>> open(const std::filesystem::path& path, const ConnectionOptions& options);

  // Closes the handle (rolling back an open transaction) and joins the worker.
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Runs `job` with the handle on the worker thread and blocks until it returns. An exception
  // thrown by `job` is thrown again here.
  void run(const std::function<void(sqlite3*)>& job);

  // What the last job left: a transaction still open, a write-ahead log past walBound.
  bool leftInTransaction() const;
  bool leftWalPastBound() const;

 private:
  Connection() = default;
  void serve(std::filesystem::path path, ConnectionOptions options);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  const std::function<void(sqlite3*)>* job_ = nullptr;  // the job in flight, owned by run()
  std::exception_ptr jobFailure_;
  bool leftInTransaction_ = false;
  bool leftWalPastBound_ = false;
  bool stopping_ = false;
  bool opened_ = false;
  std::string openError_;  // set when opening failed
  std::thread worker_;
};

}  // namespace sql
