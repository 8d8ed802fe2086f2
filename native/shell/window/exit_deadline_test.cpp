#include "shell/window/exit_deadline.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>

namespace shell {
namespace {

using std::chrono_literals::operator""ms;

// Each case runs in a child process of its own, which the deadline ends.
class ExitDeadline : public testing::Test {
 protected:
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// An orderly exit that never ends, as one waiting for a statement that cannot be interrupted.
[[noreturn]] void hang() {
  for (;;) pause();
}

TEST_F(ExitDeadline, EndsAHangingExitWithTheStatusSet) {
  EXPECT_EXIT(
      {
        watchExit(50ms, nullptr);
        setExitStatus(7);
        beginExit();
        hang();
      },
      testing::ExitedWithCode(7), "");
}

TEST_F(ExitDeadline, EachEndingSignalAsksTheLoopToQuitAndEndsWithStatusZero) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    EXPECT_EXIT(
        {
          watchExit(50ms, [] { std::fputs("quit asked\n", stderr); });
          beginExitOnSignals();
          raise(signal);
          hang();
        },
        testing::ExitedWithCode(0), "quit asked");
  }
}

}  // namespace
}  // namespace shell
