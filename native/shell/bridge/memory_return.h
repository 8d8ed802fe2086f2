#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace shell {

// glibc keeps freed memory in its arenas for the next allocation and gives back only what lies at
// the top of a heap, so what large answers and request bodies used (a JSON answer takes several
// times its text's size while it is built) stays resident. This hands the free pages back
// (malloc_trim) once enough bytes have crossed the bridge since the last time and the calls have
// then paused: once after an export rather than after each of its pages, since the walk over every
// arena takes a while.
//
// One thread only (the bridge calls it on the main thread; `later` must run its task there too).
class MemoryReturn {
 public:
  struct Hooks {
    // Runs the task once after the delay, on the calling thread.
    std::function<void(std::chrono::milliseconds, std::function<void()>)> later;
    // Hands the free memory back (the application: malloc_trim(0) on a worker).
    std::function<void()> giveBack;
  };

  static constexpr std::size_t kDefaultBytes = std::size_t{1} << 20;
  static constexpr std::chrono::milliseconds kDefaultQuiet{1000};

  explicit MemoryReturn(Hooks hooks, std::size_t bytes = kDefaultBytes,
                        std::chrono::milliseconds quiet = kDefaultQuiet);

  // A call whose request and answer together held `bytes` has been answered and let go of them.
  // Once the bytes since the last give-back reach the bound, gives back after `quiet` without a
  // crossing. A timer still pending when the object is gone does nothing.
  void crossed(std::size_t bytes);

 private:
  struct State {
    Hooks hooks;
    std::size_t bound;
    std::chrono::milliseconds quiet;
    std::size_t sinceGiveBack = 0;
    std::uint64_t crossings = 0;  // counted once the bound is reached, to see a quiet spell
    bool waiting = false;
  };
  static void waitForQuiet(const std::shared_ptr<State>& state);

  std::shared_ptr<State> state_;
};

}  // namespace shell
