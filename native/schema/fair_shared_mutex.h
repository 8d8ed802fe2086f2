#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace sql {

// A read-write lock that admits waiting threads strictly in the order they arrived: a writer
// waits for the readers ahead of it, and readers that come after a waiting writer wait for it.
// std::shared_mutex makes no such promise (glibc lets new readers starve a writer).
// Meets the SharedMutex requirements, so std::unique_lock and std::shared_lock work with it.
class FairSharedMutex {
 public:
  void lock();
  void unlock();
  void lock_shared();
  void unlock_shared();

  // Threads that have arrived and not yet been admitted.
  std::size_t waiting() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t nextTicket_ = 0;    // handed to the next arrival
  std::uint64_t admittedUpTo_ = 0;  // every ticket below it has been admitted
  std::size_t readers_ = 0;
  bool writer_ = false;
};

}  // namespace sql
