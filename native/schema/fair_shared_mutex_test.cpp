/*
 * Checks FairSharedMutex from several threads: the order in which queued readers and writers are
 * admitted behind a held read lock, that readers share the lock, and that writers exclude each
 * other under contention.
 */
#include "schema/fair_shared_mutex.h"

#include <gtest/gtest.h>

#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

namespace sql {
namespace {

void waitUntilWaiting(const FairSharedMutex& lock, std::size_t count) {
  while (lock.waiting() < count) std::this_thread::yield();
}

// Holds a read lock, lets the given arrivals queue up one after another, releases it and
// reports the order in which they got in.
std::string admissionOrder(const std::string& arrivals) {
  FairSharedMutex lock;
  std::mutex recordMutex;
  std::string order;
  std::shared_lock first(lock);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < arrivals.size(); ++i) {
    const char kind = arrivals[i];
    threads.emplace_back([&, kind, i] {
      auto record = [&] {
        std::lock_guard guard(recordMutex);
        order += static_cast<char>(kind == 'w' ? 'W' : 'R');
        order += std::to_string(i);
        order += ' ';
      };
      if (kind == 'w') {
        std::unique_lock exclusive(lock);
        record();
      } else {
        std::shared_lock shared(lock);
        record();
      }
    });
    // Waits for thread i to take its ticket before starting the next, so tickets follow the
    // string's order: with "wr" the held read lock has ticket 0, the writer 1 and the reader 2,
    // and waiting() reads 1 and then 2.
    waitUntilWaiting(lock, i + 1);
  }
  first.unlock();
  for (auto& thread : threads) thread.join();
  return order;
}

TEST(FairSharedMutex, WriterIsNotOvertakenByLaterReaders) {
  EXPECT_EQ(admissionOrder("wr"), "W0 R1 ");
  EXPECT_EQ(admissionOrder("wrw"), "W0 R1 W2 ");
}

TEST(FairSharedMutex, ReadersShareTheLock) {
  FairSharedMutex lock;
  std::shared_lock first(lock);
  std::thread second([&] { std::shared_lock shared(lock); });  // would hang if readers excluded each other
  second.join();
  // Both readers were admitted, so nextTicket_ has caught up with admittedUpTo_.
  EXPECT_EQ(lock.waiting(), 0u);
}

TEST(FairSharedMutex, WriterExcludesEveryone) {
  FairSharedMutex lock;
  int counter = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&] {
      for (int n = 0; n < 1000; ++n) {
        std::unique_lock exclusive(lock);
        ++counter;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  // 8 threads of 1000 increments each; an increment lost to two writers overlapping leaves the
  // count below 8000.
  EXPECT_EQ(counter, 8000);
}

}  // namespace
}  // namespace sql
