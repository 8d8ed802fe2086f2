/*
 * Keeps numbered ReadCursor objects in a map guarded by one mutex, with a mutex per cursor so that
 * fetches of one cursor run in turn while others proceed. open() reserves a place under the lock,
 * builds the cursor outside it, then records it. fetch(), close(), closeAll() and the watcher
 * thread remove entries under the lock but let them be destroyed only after it is released. The
 * watcher sleeps while the map is empty and otherwise wakes every checkInterval to run
 * closeIdle().
 */
#include "schema/cursor_table.h"

#include <string>
#include <utility>
#include <vector>

namespace sql {
namespace {

std::string notOpen(std::uint64_t number) { return "no cursor numbered " + std::to_string(number) + " is open"; }

}  // namespace

CursorTable::CursorTable(std::size_t maxOpen, std::chrono::milliseconds idleTimeout,
                         std::chrono::milliseconds checkInterval, Clock clock)
    : maxOpen_(maxOpen), idleTimeout_(idleTimeout), checkInterval_(checkInterval), clock_(std::move(clock)) {
  watcher_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
      // Asleep while nothing is open; every interval while something is.
      if (open_.empty()) {
        // Woken by open()'s notify_all once a cursor is recorded, or by the destructor.
        changed_.wait(lock, [&] { return stopping_ || !open_.empty(); });
        continue;
      }
      // wait_for with a predicate returns true only when stopping_ became true; a timeout returns
      // false and lets the sweep run.
      if (changed_.wait_for(lock, checkInterval_, [&] { return stopping_; })) break;
      // closeIdle() takes mutex_ itself, so the lock must be released first.
      lock.unlock();
      closeIdle();
      lock.lock();
    }
  });
}

CursorTable::~CursorTable() {
  {
    std::lock_guard lock(mutex_);
    // Setting stopping_ under the lock means the watcher cannot check it and then miss the notify.
    stopping_ = true;
  }
  changed_.notify_all();
  watcher_.join();
  // Runs after the join, so no sweep can be under way at the same time.
  closeAll();
}

Result<std::uint64_t> CursorTable::open(const std::function<Result<std::shared_ptr<ReadCursor>>()>& open) {
  using R = Result<std::uint64_t>;
  {
    std::lock_guard lock(mutex_);
    // opening_ counts cursors still being built outside the lock. With maxOpen 2, one open and one
    // opening, a third request is refused before its `open` runs.
    if (open_.size() + opening_ >= maxOpen_) {
      return R::Error("too many cursors are open at once (at most " + std::to_string(maxOpen_) + "); close one first");
    }
    ++opening_;
  }
  // Runs without mutex_, so a slow open does not hold up fetches of other cursors.
  auto opened = open();
  std::lock_guard lock(mutex_);
  --opening_;
  if (!opened.ok()) return R::Error(opened.error());
  // Numbers start at 1 and are never reused, so a stale number cannot reach a newer cursor.
  const std::uint64_t number = nextNumber_++;
  open_.emplace(number, Entry{std::move(opened).value(), std::make_shared<std::mutex>(), clock_(), 0});
  changed_.notify_all();
  return R::Ok(number);
}

Result<Answer> CursorTable::fetch(std::uint64_t number) {
  using R = Result<Answer>;
  std::shared_ptr<ReadCursor> cursor;
  std::shared_ptr<std::mutex> fetching;
  {
    std::lock_guard lock(mutex_);
    auto entry = open_.find(number);
    if (entry == open_.end()) return R::Error(notOpen(number));
    // A nonzero running count keeps closeIdle() from taking the entry while this fetch waits or
    // runs.
    ++entry->second.running;
    cursor = entry->second.cursor;
    fetching = entry->second.fetching;
  }
  std::optional<Result<ReadCursor::Page>> page;
  {
    // The copied shared_ptrs keep the cursor and its mutex alive even if the entry is erased
    // meanwhile.
    std::lock_guard one(*fetching);
    // Closed while this fetch waited: a statement stepped past its end would start over, on a
    // snapshot of its own.
    bool stillOpen = false;
    {
      std::lock_guard lock(mutex_);
      stillOpen = open_.contains(number);
    }
    if (stillOpen) page.emplace(cursor->fetch());
  }
  Entry ended;  // dropped once the lock is released: that may finalize the statement
  {
    std::lock_guard lock(mutex_);
    auto entry = open_.find(number);
    if (entry != open_.end()) {
      --entry->second.running;
      entry->second.lastUsed = clock_();
      // A skipped fetch, a failure or a final page removes the entry. If close() already removed
      // it, nothing happens here.
      if (!page || !page->ok() || page->value().ended) {
        ended = std::move(entry->second);
        open_.erase(entry);
      }
    }
  }
  if (!page) return R::Error(notOpen(number));
  if (!page->ok()) return R::Error(page->error());
  return R::Ok(std::move(*page).value().rows);
}

void CursorTable::close(std::uint64_t number) {
  Entry closing;
  {
    std::lock_guard lock(mutex_);
    auto entry = open_.find(number);
    if (entry == open_.end()) return;
    // The entry is destroyed after the lock is released. A fetch already running keeps the cursor
    // alive through its own shared_ptr until it returns.
    closing = std::move(entry->second);
    open_.erase(entry);
  }
}

void CursorTable::closeAll() {
  std::map<std::uint64_t, Entry> closing;
  {
    std::lock_guard lock(mutex_);
    // The swap empties the map under the lock, and the entries are destroyed outside it when
    // `closing` goes out of scope.
    closing.swap(open_);
  }
}

void CursorTable::closeIdle() {
  std::vector<Entry> closing;
  {
    std::lock_guard lock(mutex_);
    const auto now = clock_();
    for (auto entry = open_.begin(); entry != open_.end();) {
      // For example, with idleTimeout 30 s, a cursor last used at 100 s is closed by a sweep at
      // 130 s, but only if no fetch is counted on it.
      if (entry->second.running == 0 && now - entry->second.lastUsed >= idleTimeout_) {
        closing.push_back(std::move(entry->second));
        entry = open_.erase(entry);
      } else {
        ++entry;
      }
    }
  }
}

}  // namespace sql
