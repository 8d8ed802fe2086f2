#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "schema/read_cursor.h"
#include "schema/sql_command_set.h"

namespace sql {

// The page's open cursors, by number. Each holds a pooled connection, so the table keeps them few
// and none for ever: a cursor is closed once its rows end or a fetch fails, when the page closes
// it, when closeAll() is called (the page that opened them is gone), or once no fetch has come
// for `idleTimeout`. Thread-safe; fetches of one cursor run one at a time, of others side by side.
class CursorTable {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // `clock` ages the cursors (tests move it by hand); every `checkInterval` while cursors are
  // open, a thread of the table closes those idle for `idleTimeout`.
  CursorTable(std::size_t maxOpen, std::chrono::milliseconds idleTimeout, std::chrono::milliseconds checkInterval,
              Clock clock);
  ~CursorTable();  // closes every cursor
  CursorTable(const CursorTable&) = delete;
  CursorTable& operator=(const CursorTable&) = delete;

  // Runs `open` for a cursor if fewer than maxOpen are open or being opened, and answers the new
  // cursor's number; `open`'s failure, or "too many cursors are open", otherwise.
  Result<std::uint64_t> open(const std::function<Result<std::shared_ptr<ReadCursor>>()>& open);

  // ReadCursor::fetch of the cursor `number`; a page that ends the rows, and a failure, close it.
  Result<Answer> fetch(std::uint64_t number);

  // Closes the cursor `number` once a fetch running on it has ended; a number of no open cursor is
  // no error (it may have ended by itself).
  void close(std::uint64_t number);

  // Closes every cursor, each once a fetch running on it has ended. Never waits for a fetch.
  void closeAll();

 private:
  struct Entry {
    std::shared_ptr<ReadCursor> cursor;
    std::shared_ptr<std::mutex> fetching;  // held by the fetch running on the cursor
    std::chrono::steady_clock::time_point lastUsed;
    std::size_t running = 0;  // fetches under way or waiting for the one under way
  };

  void closeIdle();

  const std::size_t maxOpen_;
  const std::chrono::milliseconds idleTimeout_;
  const std::chrono::milliseconds checkInterval_;
  const Clock clock_;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::map<std::uint64_t, Entry> open_;
  std::size_t opening_ = 0;
  std::uint64_t nextNumber_ = 1;
  bool stopping_ = false;
  std::thread watcher_;
};

}  // namespace sql
