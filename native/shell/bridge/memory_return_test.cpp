/*
 * Drives MemoryReturn through sequences of crossings and timer firings against fake hooks that
 * queue each timer instead of running it, then checks how many give-backs happened and how many
 * timers are still waiting. A step of 0 fires the oldest queued timer, and any other step is a
 * crossing of that many MiB against an 8 MiB bound. A separate test destroys the object while its
 * timer is pending and fires the timer only afterwards.
 */
#include "shell/bridge/memory_return.h"

#include <gtest/gtest.h>

#include <cctype>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace shell {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

// Timers that fire only when the test says so, oldest first.
struct FakeTimers {
  // Tasks handed to `later`, in the order they were posted; the delay is ignored, so a timer runs
  // only when fire() is called.
  std::deque<std::function<void()>> pending;
  int givenBack = 0;

  MemoryReturn::Hooks hooks() {
    return {[this](std::chrono::milliseconds, std::function<void()> task) { pending.push_back(std::move(task)); },
            [this] { ++givenBack; }};
  }
  // REQUIRES at least one pending task. The task is popped before it runs because running it may
  // queue a new timer, and that new timer must be left as the only pending one.
  void fire() {
    auto task = std::move(pending.front());
    pending.pop_front();
    task();
  }
};

// A step: a call that crossed this many MiB, or (0) the oldest timer firing.
struct Case {
  std::string what;
  std::vector<std::size_t> steps;
  int givenBack;
  std::size_t pending;
};

// No case crosses 0 MiB, so zero is free to mean a timer firing.
constexpr std::size_t kFire = 0;

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class MemoryReturnCases : public testing::TestWithParam<Case> {};

// Trace of {9, 1, kFire, 1, kFire, kFire}: 9 MiB reaches the 8 MiB bound, so crossings becomes 1
// and a timer is armed that remembers 1. The next 1 MiB makes crossings 2, so the first firing
// sees a change and re-arms with 2. The next 1 MiB makes crossings 3, so the second firing re-arms
// with 3. The third firing sees no change and gives back once, which leaves 1 give-back and 0
// pending timers.
TEST_P(MemoryReturnCases, GivesBackOnceTheLargeCrossingsHaveStopped) {
  FakeTimers timers;
  MemoryReturn memory(timers.hooks(), 8 * kMiB);
  for (std::size_t step : GetParam().steps) {
    if (step == kFire) timers.fire();
    else memory.crossed(step * kMiB);
  }
  EXPECT_EQ(timers.givenBack, GetParam().givenBack);
  EXPECT_EQ(timers.pending.size(), GetParam().pending);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MemoryReturnCases,
    testing::Values(Case{"small answers below the bound wait for nothing", {3, 4}, 0, 0},
                    Case{"one large answer, then a quiet spell", {9, kFire}, 1, 0},
                    Case{"small answers that add up to the bound", {5, 3, kFire}, 1, 0},
                    Case{"one timer however many large answers come", {9, 9, 9}, 0, 1},
                    Case{"answers during the wait put it off until they stop", {9, 1, kFire, 1, kFire, kFire}, 1, 0},
                    Case{"the count starts again after a give-back", {9, kFire, 7}, 1, 0},
                    Case{"and a second export gives back again", {9, kFire, 9, kFire}, 2, 0}),
    [](const testing::TestParamInfo<Case>& info) {
      // Test names may hold only letters, digits and underscores, so every other character of the
      // description becomes '_'.
      std::string name;
      for (char c : info.param.what) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

// The timer holds only a weak_ptr to the state. Once `memory` is destroyed the lock fails, and the
// firing returns before calling giveBack.
TEST(MemoryReturn, ATimerFiringAfterItIsGoneDoesNothing) {
  FakeTimers timers;
  {
    MemoryReturn memory(timers.hooks(), 8 * kMiB);
    memory.crossed(9 * kMiB);
  }
  timers.fire();
  EXPECT_EQ(timers.givenBack, 0);
}

}  // namespace
}  // namespace shell
