#pragma once

// How the native benchmarks report a figure beside its target, in the line that reportFigure of
// bench/support.mjs prints for the scripted ones: "what: 1.03x (target <= 1.25x) ok", or ABOVE
// TARGET in place of ok. main() returns exitStatus(), which bench/run-all.sh reads.

#include <cmath>
#include <cstdio>
#include <string>

namespace bench {

// The status a benchmark ends with when a figure is past its target.
inline constexpr int kPastTargetStatus = 2;

class FigureReport {
 public:
  // A ratio of two figures; one that could not be measured (NaN, infinite) is past its target.
  void ratio(const std::string& what, double value, double atMost) {
    const bool met = std::isfinite(value) && value <= atMost;
    missed_ = missed_ || !met;
    char figure[32] = "not measured";
    if (std::isfinite(value)) std::snprintf(figure, sizeof figure, "%.2fx", value);
    std::printf("%s: %s (target <= %gx) %s\n", what.c_str(), figure, atMost, met ? "ok" : "ABOVE TARGET");
    std::fflush(stdout);
  }

  // 0, or kPastTargetStatus once a figure was past its target.
  int exitStatus() const { return missed_ ? kPastTargetStatus : 0; }

 private:
  bool missed_ = false;
};

}  // namespace bench
