#pragma once

#include <cstdint>

namespace shell {

// How many of the key presses given to the web view its page has taken, from the running count
// the page reports. Keys the page counts that the view was never given here (a driver's own) are
// no one's to wait for; keys the page never shows (swallowed, or taken by a frame that does not
// count) are let off once the waiting for them is given up, and no longer waited for unless the
// page shows it did take them after all. Main thread only.
class KeyTally {
 public:
  void keyDelivered() { ++delivered_; }

  // The page's running count of keys taken. Answers whether it shows keys taken that were not
  // yet known to be. A count below the last one is a page that began counting again.
  bool pageCounted(std::uint64_t count);

  // Every key delivered has been taken by the page or let off.
  bool caughtUp() const { return seen_ + letOff_ >= delivered_; }

  // Stops waiting for the keys the page has not shown yet.
  void letOffTheRest() { letOff_ = delivered_ - seen_; }

  // A new page: nothing delivered to it, nothing counted by it yet.
  void reset() { *this = KeyTally(); }

 private:
  std::uint64_t delivered_ = 0;  // key presses the view was given
  std::uint64_t seen_ = 0;       // of those, the ones the page has shown it took
  std::uint64_t letOff_ = 0;     // of the rest, the ones no longer waited for
  std::uint64_t lastCount_ = 0;  // the page's count as last reported
};

}  // namespace shell
