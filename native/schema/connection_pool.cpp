#include "schema/connection_pool.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>

namespace sql {
namespace {

constexpr char kTimedOut[] = "pool timed out while waiting for an open connection";
constexpr char kClosed[] = "attempted to acquire a connection on a closed pool";

}  // namespace

Lease::Lease(std::shared_ptr<ConnectionPool> pool, std::unique_ptr<Connection> connection,
             std::chrono::steady_clock::time_point openedAt)
    : pool_(std::move(pool)), connection_(std::move(connection)), openedAt_(openedAt) {}

Lease::~Lease() {
  if (connection_) pool_->giveBack(std::move(connection_), openedAt_);
}

ConnectionPool::ConnectionPool(std::filesystem::path path, PoolOptions options,
                               std::shared_ptr<const std::atomic<bool>> interrupted)
    : path_(std::move(path)), options_(std::move(options)), interrupted_(std::move(interrupted)) {}

ConnectionPool::~ConnectionPool() { close(); }

Result<std::shared_ptr<ConnectionPool>> ConnectionPool::open(std::filesystem::path path, PoolOptions options,
                                                             std::shared_ptr<const std::atomic<bool>> interrupted) {
  using R = Result<std::shared_ptr<ConnectionPool>>;
  auto pool = std::make_shared<ConnectionPool>(std::move(path), std::move(options), std::move(interrupted));
  if (auto first = pool->acquire(); !first.ok()) return R::Error(first.error());
  pool->maintenance_ = std::thread(&ConnectionPool::maintain, pool.get());
  return R::Ok(std::move(pool));
}

Result<Lease> ConnectionPool::acquire() {
  auto won = waitForSlot();
  if (!won.ok()) return Result<Lease>::Error(won.error());
  Slot slot = std::move(won).value();
  if (!slot.connection) {
    auto opened = Connection::open(path_, {.createFile = false,
                                           .guardAgainstThePage = true,
                                           .busyTimeout = options_.busyTimeout,
                                           .walBound = options_.walBound,
                                           .interrupted = interrupted_});
    if (!opened.ok()) {
      forgetSlot();
      return Result<Lease>::Error(opened.error());
    }
    slot.connection = std::move(opened).value();
    slot.openedAt = options_.clock();
  }
  return Result<Lease>::Ok(Lease(shared_from_this(), std::move(slot.connection), slot.openedAt));
}

Result<ConnectionPool::Slot> ConnectionPool::waitForSlot() {
  std::vector<std::unique_ptr<Connection>> expired;  // closed once the lock is released
  std::unique_lock lock(mutex_);
  expired = takeExpiredIdle();
  const std::size_t limit = std::max<std::size_t>(1, options_.maxConnections);
  const std::uint64_t ticket = nextTicket_++;
  queue_.push_back(ticket);
  const bool admitted = changed_.wait_until(lock, std::chrono::steady_clock::now() + options_.acquireTimeout, [&] {
    return closed_ || (queue_.front() == ticket && (!idle_.empty() || open_ < limit));
  });
  queue_.erase(std::find(queue_.begin(), queue_.end(), ticket));
  // Whoever is at the front now may be able to go.
  changed_.notify_all();
  if (closed_) return Result<Slot>::Error(kClosed);
  if (!admitted) return Result<Slot>::Error(kTimedOut);
  if (!idle_.empty()) {
    Idle& newest = idle_.back();
    Slot slot{std::move(newest.connection), newest.openedAt};
    idle_.pop_back();
    return Result<Slot>::Ok(std::move(slot));
  }
  peakOpen_ = std::max(peakOpen_, ++open_);
  return Result<Slot>::Ok(Slot{});
}

void ConnectionPool::giveBack(std::unique_ptr<Connection> connection, TimePoint openedAt) {
  // A connection left inside a transaction would hold its locks, and its write lock would fail
  // every other writer, for as long as it waited idle; closing it rolls the transaction back at once.
  const bool inTransaction = connection->leftInTransaction();
  std::unique_ptr<Connection> retired;  // closed once the lock is released
  {
    std::lock_guard lock(mutex_);
    checkpointWanted_ = checkpointWanted_ || connection->leftWalPastBound();
    const TimePoint now = options_.clock();
    if (closed_ || inTransaction || now - openedAt >= options_.maxLifetime) {
      retired = std::move(connection);
      --open_;
    } else {
      idle_.push_back({std::move(connection), openedAt, now});
    }
  }
  changed_.notify_all();
}

void ConnectionPool::forgetSlot() {
  {
    std::lock_guard lock(mutex_);
    --open_;
  }
  changed_.notify_all();
}

// REQUIRES: mutex_ held.
std::vector<std::unique_ptr<Connection>> ConnectionPool::takeExpiredIdle() {
  std::vector<std::unique_ptr<Connection>> expired;
  const TimePoint now = options_.clock();
  for (auto it = idle_.begin(); it != idle_.end();) {
    if (now - it->idleSince >= options_.idleTimeout || now - it->openedAt >= options_.maxLifetime) {
      expired.push_back(std::move(it->connection));
      it = idle_.erase(it);
      --open_;
    } else {
      ++it;
    }
  }
  return expired;
}

// SQLite copies the log into the file after each commit of more than a thousand pages, but keeps
// the log file at its largest size until the last connection closes: after a large write that can
// be as large as the books. The copy and the truncation run here, beside the requests, on a
// connection that waits for no lock: readers still using the log hold the copy back and a writer
// the truncation, and the next request that finds the log past its bound asks again. The passive
// copy first keeps the truncation, which holds the write lock while it copies, short.
bool ConnectionPool::checkpoint(std::unique_ptr<Connection>& checkpointer) {
  if (!checkpointer) {
    auto opened = Connection::open(path_, {.createFile = false,
                                           .guardAgainstThePage = false,
                                           .busyTimeout = std::chrono::milliseconds(0),
                                           .walBound = 0,
                                           .interrupted = nullptr});
    if (!opened.ok()) return false;
    checkpointer = std::move(opened).value();
  }
  int truncation = SQLITE_BUSY;
  checkpointer->run([&truncation](sqlite3* db) {
    // A connection finds the log at its first read; until then a checkpoint does nothing.
    sqlite3_exec(db, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    truncation = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  });
  return truncation == SQLITE_OK;
}

void ConnectionPool::maintain() {
  std::unique_ptr<Connection> checkpointer;  // opened when first needed, closed with the pool
  // A truncation turned away by a reader or writer of the moment is tried again shortly, a few
  // times, so that the last large write of a session does not leave its log behind.
  constexpr int kTruncationRetries = 10;
  constexpr std::chrono::milliseconds kRetryPause{20};
  int retriesLeft = 0;
  bool retrying = false;
  std::unique_lock lock(mutex_);
  for (;;) {
    const bool asked = changed_.wait_for(lock, retrying ? kRetryPause : options_.maintenanceInterval,
                                         [&] { return closed_ || checkpointWanted_; });
    if (closed_) break;
    const bool checkpointNow = asked || retrying;
    std::vector<std::unique_ptr<Connection>> expired;
    if (asked) {
      checkpointWanted_ = false;
      retriesLeft = kTruncationRetries;
    } else if (!checkpointNow) {
      expired = takeExpiredIdle();
    }
    lock.unlock();
    const bool truncated = checkpointNow && checkpoint(checkpointer);
    if (!expired.empty()) {
      changed_.notify_all();
      expired.clear();
    }
    lock.lock();
    if (checkpointNow) {
      ++checkpoints_;
      retrying = !truncated && retriesLeft-- > 0;
    }
  }
}

void ConnectionPool::close() {
  std::deque<Idle> idle;
  bool first = false;
  {
    std::lock_guard lock(mutex_);
    first = !closed_;
    closed_ = true;
    idle.swap(idle_);
    open_ -= idle.size();
  }
  changed_.notify_all();
  if (first && maintenance_.joinable()) maintenance_.join();
  idle.clear();
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return open_ == 0; });
}

PoolStatistics ConnectionPool::statistics() const {
  std::lock_guard lock(mutex_);
  return {.open = open_,
          .idle = idle_.size(),
          .waiting = queue_.size(),
          .peakOpen = peakOpen_,
          .checkpoints = checkpoints_};
}

}  // namespace sql
