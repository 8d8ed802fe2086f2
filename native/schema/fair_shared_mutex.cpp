/*
 * Hands each arriving thread a ticket and admits tickets strictly in order under one mutex and
 * condition variable; an admitted reader lets the next ticket in at once, while a writer also
 * waits for readers_ to drop to zero.
 */
#include "schema/fair_shared_mutex.h"

namespace sql {

void FairSharedMutex::lock() {
  std::unique_lock guard(mutex_);
  const std::uint64_t ticket = nextTicket_++;
  changed_.wait(guard, [&] { return admittedUpTo_ == ticket && !writer_ && readers_ == 0; });
  ++admittedUpTo_;
  writer_ = true;
}

void FairSharedMutex::unlock() {
  {
    std::lock_guard guard(mutex_);
    writer_ = false;
  }
  changed_.notify_all();
}

void FairSharedMutex::lock_shared() {
  std::unique_lock guard(mutex_);
  const std::uint64_t ticket = nextTicket_++;
  changed_.wait(guard, [&] { return admittedUpTo_ == ticket && !writer_; });
  ++admittedUpTo_;
  ++readers_;
  guard.unlock();
  // The next ticket may be a reader that can share with us.
  changed_.notify_all();
}

void FairSharedMutex::unlock_shared() {
  bool last = false;
  {
    std::lock_guard guard(mutex_);
    last = --readers_ == 0;
  }
  // Only the last reader's departure can unblock a waiting writer, so the earlier ones wake
  // nobody.
  if (last) changed_.notify_all();
}

std::size_t FairSharedMutex::waiting() const {
  std::lock_guard guard(mutex_);
  return static_cast<std::size_t>(nextTicket_ - admittedUpTo_);
}

}  // namespace sql
