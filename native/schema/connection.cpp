#include "schema/connection.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

#include "schema/database_error.h"
#include "schema/page_guard.h"

namespace sql {
namespace {

// How many virtual-machine steps run between two looks at the interrupt flag.
constexpr int kInterruptCheckSteps = 1000;

// How long a wait for another connection's lock sleeps between two tries.
constexpr std::chrono::milliseconds kBusyStep{10};

// A wait for a lock held by another connection, up to the busy timeout. It sleeps in short steps
// and ends once the interrupt flag is raised: sqlite3_busy_timeout would sleep through the flag.
struct BusyWait {
  std::chrono::milliseconds timeout;
  const std::atomic<bool>* interrupted;
  std::chrono::steady_clock::time_point since;
};

int waitWhileBusy(void* state, int triesBefore) {
  auto& wait = *static_cast<BusyWait*>(state);
  const auto now = std::chrono::steady_clock::now();
  if (triesBefore == 0) wait.since = now;
  const auto left = wait.timeout - (now - wait.since);
  if ((wait.interrupted != nullptr && wait.interrupted->load()) || left <= left.zero()) return 0;
  std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(kBusyStep, left));
  return 1;
}

// The size of the write-ahead log as SQLite holds it open; 0 when it holds none.
sqlite3_int64 walFileSize(sqlite3* db) {
  sqlite3_file* wal = nullptr;
  sqlite3_int64 size = 0;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_JOURNAL_POINTER, &wal) != SQLITE_OK || wal == nullptr ||
      wal->pMethods == nullptr || wal->pMethods->xFileSize(wal, &size) != SQLITE_OK) {
    return 0;
  }
  return size;
}

// Returns the error text, or an empty text when the handle is ready. `busyWait` must outlive `db`.
std::string configure(sqlite3* db, const ConnectionOptions& options, BusyWait& busyWait) {
  sqlite3_extended_result_codes(db, 1);
  if (options.interrupted) {
    // Unlike sqlite3_interrupt, which only stops what runs at the moment of the call, the flag
    // also stops a statement that starts after it was raised.
    sqlite3_progress_handler(
        db, kInterruptCheckSteps,
        [](void* flag) -> int { return static_cast<const std::atomic<bool>*>(flag)->load() ? 1 : 0; },
        const_cast<std::atomic<bool>*>(options.interrupted.get()));
  }
  if (sqlite3_busy_handler(db, waitWhileBusy, &busyWait) != SQLITE_OK ||
      sqlite3_exec(db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) != SQLITE_OK ||
      (options.guardAgainstThePage && guardAgainstThePage(db) != SQLITE_OK)) {
    return databaseError(db);
  }
  return {};
}

}  // namespace

Result<std::unique_ptr<Connection>> Connection::open(const std::filesystem::path& path,
                                                     const ConnectionOptions& options) {
  std::unique_ptr<Connection> connection(new Connection());
  try {
    connection->worker_ = std::thread(&Connection::serve, connection.get(), path, options);
  } catch (const std::system_error& error) {
    return Result<std::unique_ptr<Connection>>::Error(std::string("cannot start a connection thread: ") + error.what());
  }
  std::unique_lock guard(connection->mutex_);
  connection->changed_.wait(guard, [&] { return connection->opened_ || connection->stopping_; });
  if (!connection->opened_) {
    std::string error = std::move(connection->openError_);
    guard.unlock();
    connection->worker_.join();
    connection->worker_ = std::thread();
    return Result<std::unique_ptr<Connection>>::Error(std::move(error));
  }
  guard.unlock();
  return Result<std::unique_ptr<Connection>>::Ok(std::move(connection));
}

Connection::~Connection() {
  if (!worker_.joinable()) return;
  {
    std::lock_guard guard(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
}

void Connection::run(const std::function<void(sqlite3*)>& job) {
  std::unique_lock guard(mutex_);
  job_ = &job;
  changed_.notify_all();
  changed_.wait(guard, [&] { return job_ == nullptr; });
  if (jobFailure_) std::rethrow_exception(std::exchange(jobFailure_, nullptr));
}

bool Connection::leftInTransaction() const {
  std::lock_guard guard(mutex_);
  return leftInTransaction_;
}

bool Connection::leftWalPastBound() const {
  std::lock_guard guard(mutex_);
  return leftWalPastBound_;
}

void Connection::serve(std::filesystem::path path, ConnectionOptions options) {
  sqlite3* db = nullptr;
  // Each connection is used by one thread at a time, so SQLite's own mutexes would only cost.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (options.createFile ? SQLITE_OPEN_CREATE : 0);
  std::string error;
  BusyWait busyWait{options.busyTimeout, options.interrupted.get(), {}};
  if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    error = db != nullptr ? databaseError(db) : databaseError(SQLITE_NOMEM, "out of memory");
  } else {
    error = configure(db, options, busyWait);
  }
  std::unique_lock guard(mutex_);
  if (!error.empty()) {
    sqlite3_close_v2(db);
    openError_ = std::move(error);
    stopping_ = true;
    changed_.notify_all();
    return;
  }
  opened_ = true;
  changed_.notify_all();
  for (;;) {
    changed_.wait(guard, [&] { return job_ != nullptr || stopping_; });
    if (job_ == nullptr) break;
    try {
      (*job_)(db);
    } catch (...) {
      jobFailure_ = std::current_exception();
    }
    leftInTransaction_ = sqlite3_get_autocommit(db) == 0;
    leftWalPastBound_ = options.walBound > 0 && walFileSize(db) > options.walBound;
    job_ = nullptr;
    changed_.notify_all();
  }
  guard.unlock();
  sqlite3_close_v2(db);
}

}  // namespace sql
