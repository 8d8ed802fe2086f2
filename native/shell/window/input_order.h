#pragma once

#include <algorithm>
#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

#include "shell/window/key_tally.h"

namespace shell {

// What an event from the display is, as far as the order of the web view's input goes.
enum class InputKind {
  kKeyPress,     // for the window; the view may or may not be given it
  kKeyRelease,   // for the window
  kButtonPress,  // for the view: a press
  kRepeatPress,  // for the view: the double or triple press the toolkit puts right after a press
  kPointer,      // for the view: a button release or pointer motion
};

// Keeps a click on the web view behind the keys given to the view before it. The toolkit sends a
// page its keys and its mouse events through separate queues, each waiting for the page's answer,
// so a click that follows keys the page has not taken yet would overtake them. A button press
// waits here until the page has taken every key given before it; while one waits, every event
// after it waits too, and all go on in the order they came. Waiting ends when the page shows no
// progress for `patience`: the keys it has not shown are then let off (see KeyTally).
//
// `Event` is a movable event the caller owns; `dispatch` hands one on to the toolkit, and the
// view's key presses that reach the view are told back through keyDelivered(), also from within
// `dispatch`. Main thread only.
template <typename Event>
class InputOrder {
 public:
  using Clock = std::chrono::steady_clock;

  InputOrder(Clock::duration patience, std::function<void(Event&&)> dispatch)
      : patience_(patience), dispatch_(std::move(dispatch)) {}

  // Whether an event of `kind` from the display must wait; if so, the caller hands it to hold(),
  // otherwise it dispatches it itself at once.
  bool mustWait(InputKind kind) const { return !held_.empty() || (isPress(kind) && !tally_.caughtUp()); }

  void hold(InputKind kind, Event event, Clock::time_point now) {
    if (held_.empty()) waitingSince_ = now;
    // The view takes a double or triple press in place of the press just before it, which it
    // drops when it finds the repeat next in the toolkit's queue. A held repeat is not there, so
    // the press it stands for is dropped here, or the view would count one press too many.
    if (kind == InputKind::kRepeatPress && !held_.empty() && held_.back().kind == InputKind::kButtonPress) {
      held_.back().event = std::move(event);
      return;
    }
    held_.push_back({kind, std::move(event)});
  }

  // The view was given a key press.
  void keyDelivered() { tally_.keyDelivered(); }

  // The page's running count of keys taken.
  void pageCounted(std::uint64_t count, Clock::time_point now) {
    if (tally_.pageCounted(count)) lastProgress_ = now;
    release(now);
  }

  // When the events held go on regardless, unless the page shows progress first; none while
  // nothing is held.
  std::optional<Clock::time_point> deadline() const {
    if (held_.empty()) return std::nullopt;
    return std::max(waitingSince_, lastProgress_) + patience_;
  }

  // Called at or after deadline(): the keys the page has not shown are let off, and what was
  // held goes on.
  void patienceRanOut(Clock::time_point now) {
    const auto due = deadline();
    if (!due || now < *due) return;
    tally_.letOffTheRest();
    release(now);
  }

  // A page committed: it has been given no key yet, and what was held for the last one goes on.
  void pageChanged(Clock::time_point now) {
    tally_.reset();
    release(now);
  }

  bool holding() const { return !held_.empty(); }

 private:
  struct Held {
    InputKind kind;
    Event event;
  };

  static bool isPress(InputKind kind) { return kind == InputKind::kButtonPress || kind == InputKind::kRepeatPress; }
  static bool isPointer(InputKind kind) { return isPress(kind) || kind == InputKind::kPointer; }

  // Dispatches from the front while it may go: keys at once, pointer events once the page has
  // taken every key delivered so far (those released ahead of them included).
  void release(Clock::time_point now) {
    if (releasing_) return;  // a dispatch ran a nested loop that reported; the outer pass goes on
    releasing_ = true;
    bool moved = false;
    while (!held_.empty() && !(isPointer(held_.front().kind) && !tally_.caughtUp())) {
      Event event = std::move(held_.front().event);
      held_.pop_front();
      dispatch_(std::move(event));
      moved = true;
    }
    if (moved) waitingSince_ = now;
    releasing_ = false;
  }

  Clock::duration patience_;
  std::function<void(Event&&)> dispatch_;
  KeyTally tally_;
  std::deque<Held> held_;
  Clock::time_point waitingSince_{};  // when the event now at the front began to wait
  Clock::time_point lastProgress_{};  // when the page last showed keys taken
  bool releasing_ = false;
};

}  // namespace shell
