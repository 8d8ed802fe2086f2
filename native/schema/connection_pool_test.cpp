/*
 * Exercises ConnectionPool against a real write-ahead-logged database in a temporary directory:
 * how many connections it opens, the order in which blocked acquire() calls are served, the
 * acquire timeout, closing, and the maintenance thread's closing of idle connections. The tests
 * never sleep to wait for the pool. Instead they poll statistics() (waiting, idle, open) until the
 * pool reaches the state being checked, so each assertion runs at a known point.
 */
#include "schema/connection_pool.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "schema/test_support.h"

namespace sql::testing {
namespace {

class Pool : public ::testing::Test {
 protected:
  std::shared_ptr<ConnectionPool> open(PoolOptions options) {
    // The file is created and switched to WAL before the pool opens it, because open() refuses a
    // missing file, and SQLite keeps WAL mode in the file itself.
    RawDatabase(directory_.path() / "pool.db").exec("PRAGMA journal_mode=WAL");
    auto pool = ConnectionPool::open(directory_.path() / "pool.db", std::move(options));
    EXPECT_TRUE(pool.ok()) << pool.error();
    // Answers null when open failed, after the EXPECT has recorded the error text.
    return pool.ok() ? pool.value() : nullptr;
  }
  // Busy-waits until at least `count` requests are queued inside acquire(). Only then does a test
  // know that its threads have reached the queue, not merely started.
  static void waitUntilWaiting(ConnectionPool& pool, std::size_t count) {
    while (pool.statistics().waiting < count) std::this_thread::yield();
  }

  TemporaryDirectory directory_;
};

TEST_F(Pool, OpensOneConnectionAtOnceAndKeepsItIdle) {
  // open() keeps its proving connection idle, so a fresh pool reports one open and one idle.
  auto pool = open({});
  const PoolStatistics stats = pool->statistics();
  EXPECT_EQ(stats.open, 1u);
  EXPECT_EQ(stats.idle, 1u);
}

// Whatever left it open, the lock goes with the lease: another writer that waits for no one gets it.
TEST_F(Pool, ConnectionGivenBackInsideATransactionIsClosed) {
  // With a single connection, the second acquire can only succeed through a connection the pool
  // opens anew.
  auto pool = open({.maxConnections = 1});
  RawDatabase(directory_.path() / "pool.db").exec("CREATE TABLE t (x)");
  {
    auto lease = pool->acquire();
    ASSERT_TRUE(lease.ok()) << lease.error();
    // BEGIN IMMEDIATE takes the write lock, and the lease ends without a COMMIT.
    lease.value().connection().run(
        [](sqlite3* db) { ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK); });
  }
  // Zero open shows that the pool closed the connection instead of keeping it idle.
  EXPECT_EQ(pool->statistics().open, 0u);
  RawDatabase other(directory_.path() / "pool.db");
  other.exec("INSERT INTO t VALUES (1)");
  auto lease = pool->acquire();
  ASSERT_TRUE(lease.ok()) << lease.error();
  bool inTransaction = true;
  // The new connection starts in autocommit mode, so nothing of the abandoned transaction carried
  // over.
  lease.value().connection().run([&](sqlite3* db) { inTransaction = sqlite3_get_autocommit(db) == 0; });
  EXPECT_FALSE(inTransaction);
}

TEST_F(Pool, MissingFileIsNotCreated) {
  auto pool = ConnectionPool::open(directory_.path() / "absent.db", {});
  // The text comes from databaseError, with SQLite's extended code 14 (SQLITE_CANTOPEN).
  EXPECT_EQ(errorOf(pool), "error returned from database: (code: 14) unable to open database file");
  EXPECT_FALSE(std::filesystem::exists(directory_.path() / "absent.db"));
}

// Default options are expected to cap the pool at ten. Forty threads each hold their lease until
// the gate opens, so thirty of them must queue.
TEST_F(Pool, FortyRequestsNeverHoldMoreThanTenConnections) {
  auto pool = open({});
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t holding = 0;
  std::size_t mostHeld = 0;
  bool gateOpen = false;
  std::vector<std::thread> requests;
  for (int i = 0; i < 40; ++i) {
    // Each thread counts itself as holding while its lease is alive, records the largest count,
    // and blocks on the gate with the lease still held.
    requests.emplace_back([&] {
      auto lease = pool->acquire();
      ASSERT_TRUE(lease.ok()) << lease.error();
      std::unique_lock guard(mutex);
      mostHeld = std::max(mostHeld, ++holding);
      changed.notify_all();
      changed.wait(guard, [&] { return gateOpen; });
      --holding;
    });
  }
  {
    std::unique_lock guard(mutex);
    // Ten holders, followed by thirty waiters, means the pool is saturated before its open count
    // is checked.
    changed.wait(guard, [&] { return holding == 10; });
  }
  waitUntilWaiting(*pool, 30);
  EXPECT_EQ(pool->statistics().open, 10u);
  {
    std::lock_guard guard(mutex);
    gateOpen = true;
  }
  changed.notify_all();
  // The thirty waiters are served by connections given back, not by new ones. That is why the peak
  // stays at ten and all ten end idle.
  for (auto& request : requests) request.join();
  EXPECT_EQ(mostHeld, 10u);
  EXPECT_EQ(pool->statistics().peakOpen, 10u);
  EXPECT_EQ(pool->statistics().idle, 10u);
}

TEST_F(Pool, WaitingRequestsAreServedInArrivalOrder) {
  auto pool = open({.maxConnections = 1});
  // The single connection is held, so every later acquire must queue.
  std::optional<Lease> held(std::move(pool->acquire()).value());
  std::mutex mutex;
  std::vector<int> served;
  std::vector<std::thread> requests;
  for (int i = 0; i < 4; ++i) {
    requests.emplace_back([&, i] {
      auto lease = pool->acquire();
      std::lock_guard guard(mutex);
      served.push_back(i);
    });
    // Each thread starts only after the previous one is seen waiting, which makes the arrival
    // order 0, 1, 2, 3.
    waitUntilWaiting(*pool, static_cast<std::size_t>(i + 1));
  }
  // Ending the lease passes the connection to the first ticket. Each thread's lease ends as it
  // exits, handing the connection to the next one.
  held.reset();
  for (auto& request : requests) request.join();
  EXPECT_EQ(served, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(Pool, RequestThatWaitsTooLongTimesOut) {
  auto pool = open({.maxConnections = 1, .acquireTimeout = std::chrono::milliseconds(20)});
  auto held = pool->acquire();
  ASSERT_TRUE(held.ok());
  // With a 20 ms timeout and the only connection held, this acquire gives up.
  EXPECT_EQ(errorOf(pool->acquire()), "pool timed out while waiting for an open connection");
  // The timed-out request leaves the queue rather than keeping a ticket.
  EXPECT_EQ(pool->statistics().waiting, 0u);
}

TEST_F(Pool, ClosedPoolRefusesRequests) {
  auto pool = open({});
  pool->close();
  EXPECT_EQ(pool->statistics().open, 0u);
  EXPECT_EQ(errorOf(pool->acquire()), "attempted to acquire a connection on a closed pool");
}

TEST_F(Pool, CloseWaitsForLentConnections) {
  auto pool = open({});
  // The lease lives on the heap so that the test can end it while close() is blocked in another
  // thread.
  auto lease = std::make_unique<Lease>(std::move(pool->acquire()).value());
  std::thread closer([&] { pool->close(); });
  while (pool->statistics().idle != 0) std::this_thread::yield();
  lease.reset();
  // The join returns only after close() has seen the lease come back and closed it.
  closer.join();
  EXPECT_EQ(pool->statistics().open, 0u);
}

TEST_F(Pool, MaintenanceClosesIdleConnectionsBetweenRequests) {
  std::atomic<std::int64_t> seconds{0};
  // The pool's clock reads `seconds`, and maintenance runs every millisecond.
  auto pool = open({.maintenanceInterval = std::chrono::milliseconds(1), .clock = [&] {
                      return std::chrono::steady_clock::time_point(std::chrono::seconds(seconds.load()));
                    }});
  // Moving the clock 601 seconds ahead ages the idle connection past the pool's limits. The
  // maintenance thread then closes it with no request involved.
  seconds = 601;
  while (pool->statistics().open != 0) std::this_thread::yield();
  EXPECT_EQ(pool->statistics().idle, 0u);
}

}  // namespace
}  // namespace sql::testing
