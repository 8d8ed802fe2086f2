#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "schema/connection.h"
#include "schema/sql_command_set.h"

namespace sql {

class ConnectionPool;

// A connection lent by a pool; returns to it when destroyed.
class Lease {
 public:
  Lease(Lease&&) noexcept = default;
  Lease& operator=(Lease&&) = delete;
  ~Lease();

  Connection& connection() { return *connection_; }

 private:
  friend class ConnectionPool;
  Lease(std::shared_ptr<ConnectionPool> pool, std::unique_ptr<Connection> connection,
        std::chrono::steady_clock::time_point openedAt);

  std::shared_ptr<ConnectionPool> pool_;
  std::unique_ptr<Connection> connection_;
  std::chrono::steady_clock::time_point openedAt_;
};

// Connections to one database file: at most maxConnections open, handed out in the order the
// requests arrived, closed when idle or old, and closed when given back inside a transaction. A
// request that leaves the write-ahead log past walBound has it checkpointed and truncated beside
// the requests, on one more connection that the pool opens for this alone. Thread-safe; acquire()
// blocks.
class ConnectionPool : public std::enable_shared_from_this<ConnectionPool> {
 public:
  // Opens the pool and one connection, to prove that the file can be used; keeps it idle. Its
  // connections guard against the page and stop their statements once `interrupted` is true.
  static Result<std::shared_ptr<ConnectionPool>> open(std::filesystem::path path, PoolOptions options,
                                                      std::shared_ptr<const std::atomic<bool>> interrupted = nullptr);
  ~ConnectionPool();

  // Waits up to acquireTimeout for a free connection, opening one while fewer than
  // maxConnections are open.
  Result<Lease> acquire();

  // Refuses new requests, closes the idle connections and blocks until the lent ones are back
  // and closed. Idempotent.
  void close();

  PoolStatistics statistics() const;

  ConnectionPool(std::filesystem::path path, PoolOptions options,
                 std::shared_ptr<const std::atomic<bool>> interrupted);  // use open()

 private:
  friend class Lease;
  using TimePoint = std::chrono::steady_clock::time_point;
  struct Idle {
    std::unique_ptr<Connection> connection;
    TimePoint openedAt;
    TimePoint idleSince;
  };
  // A connection slot that a request won: an idle connection, or the right to open one.
  struct Slot {
    std::unique_ptr<Connection> connection;
    TimePoint openedAt;
  };

  Result<Slot> waitForSlot();
  void giveBack(std::unique_ptr<Connection> connection, TimePoint openedAt);
  void forgetSlot();
  std::vector<std::unique_ptr<Connection>> takeExpiredIdle();
  // True when the log was truncated.
  bool checkpoint(std::unique_ptr<Connection>& checkpointer);
  void maintain();

  const std::filesystem::path path_;
  const PoolOptions options_;
  const std::shared_ptr<const std::atomic<bool>> interrupted_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Idle> idle_;            // most recently returned at the back
  std::deque<std::uint64_t> queue_;  // tickets of waiting requests, in arrival order
  std::uint64_t nextTicket_ = 0;
  std::size_t open_ = 0;  // open or being opened, idle or lent
  std::size_t peakOpen_ = 0;
  bool closed_ = false;
  bool checkpointWanted_ = false;  // a request left the write-ahead log past its bound
  std::size_t checkpoints_ = 0;
  std::thread maintenance_;
};

}  // namespace sql
