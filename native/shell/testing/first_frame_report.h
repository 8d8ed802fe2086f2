#pragma once

#include <cstdio>
#include <ctime>

// How the test target and the bare-window yardstick of the start-up benchmark see the first drawn
// frame, so that the two are timed alike. Header-only: the yardstick links nothing of the shell.
namespace shell::testing {

// The page script's message handler.
inline constexpr const char* kFirstFrameHandler = "quorvexFirstFrame";

// The second animation frame after DOMContentLoaded runs once the first one has been drawn.
inline constexpr const char* kFirstFrameScript = R"js((() => {
  const report = () => requestAnimationFrame(() => requestAnimationFrame(() =>
    window.webkit.messageHandlers.quorvexFirstFrame.postMessage(0)));
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', report, { once: true });
  else report();
})();
)js";

// Writes "first-frame <CLOCK_MONOTONIC nanoseconds>" to standard output at once.
inline void printFirstFrameTime() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  std::printf("first-frame %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  std::fflush(stdout);
}

}  // namespace shell::testing
