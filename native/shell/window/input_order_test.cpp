/*
 * Checks, through scripts of words, the order in which InputOrder lets display events reach its
 * dispatch callback. Each step becomes one call: an event goes to dispatch at once unless mustWait
 * says to hold it, and page counts, clock readings and commits go to their own methods. Held
 * events reach the record only through the same callback, so the result string lists the events in
 * the order they were actually dispatched. Each case in the table becomes its own named test.
 */
#include "shell/window/input_order.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace shell {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Cases at t499 and t500 show where the wait ends: an event held at 0 is still held at 499 and
// released at 500.
constexpr auto kPatience = 500ms;

// A script of steps, each a word: an event from the display (its letter says what it is, its
// number tells it apart), "p<n>" for the page's count n, "t<ms>" for the clock at ms (any wait
// that has run out ends there), "load" for a page that commits.
const std::map<char, InputKind> kEvents = {
    {'k', InputKind::kKeyPress},     // a key press the view is given
    {'a', InputKind::kKeyPress},     // a key press the window keeps (an accelerator)
    {'u', InputKind::kKeyRelease},   //
    {'c', InputKind::kButtonPress},  //
    {'d', InputKind::kRepeatPress},  // the double press that follows a press
    {'r', InputKind::kPointer},      // a button release
    {'m', InputKind::kPointer},      // pointer motion
};

// Runs the script; answers the events in the order they were dispatched.
std::string dispatchedOrder(const std::string& script) {
  std::vector<std::string> dispatched;
  // The callback needs the InputOrder before it exists, so it reads it through this pointer, which
  // is set right after construction.
  InputOrder<std::string>* order = nullptr;
  auto dispatch = [&](std::string&& event) {
    // Only 'k' presses are reported as delivered; an 'a' press goes out unreported, so no key is
    // owed for it (see AnAcceleratorKeyIsNotWaitedFor).
    if (event.front() == 'k') order->keyDelivered();
    dispatched.push_back(event);
  };
  InputOrder<std::string> input(kPatience, dispatch);
  order = &input;
  // The clock starts at zero and stays there until a "t" step.
  Clock::time_point now{};
  std::istringstream steps(script);
  for (std::string step; steps >> step;) {
    if (step == "load") {
      input.pageChanged(now);
    } else if (step.front() == 'p') {
      // "p30" reports a count of 30, which is more than the view was ever given here.
      input.pageCounted(std::stoull(step.substr(1)), now);
    } else if (step.front() == 't') {
      // Time is absolute, not added: in "t400 p1 t900", t900 is 500 ms after the count at 400.
      now = Clock::time_point{} + std::chrono::milliseconds(std::stoll(step.substr(1)));
      // Every clock step asks about expired waits, even when nothing is held.
      input.patienceRanOut(now);
    } else {
      const InputKind kind = kEvents.at(step.front());
      // In "k1 c1", k1 goes at once, while c1 waits for the page to count k1 and is held with the
      // current time.
      if (input.mustWait(kind)) input.hold(kind, std::move(step), now);
      else dispatch(std::move(step));
    }
  }
  std::string joined;
  // Single spaces between events, none at the ends; nothing dispatched gives the empty string.
  for (const std::string& event : dispatched) joined += (joined.empty() ? "" : " ") + event;
  return joined;
}

struct Case {
  const char* name;
  const char* script;
  const char* dispatched;
};

// Failure output shows the script instead of the struct's raw bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << '"' << c.script << '"'; }

class InputOrderTest : public testing::TestWithParam<Case> {};

TEST_P(InputOrderTest, DispatchesInTheOrderExpected) {
  EXPECT_EQ(dispatchedOrder(GetParam().script), GetParam().dispatched) << GetParam().script;
}

// Each row gives a test name, a script, and the events expected in dispatch order.
const Case kCases[] = {
    {"NothingTypedAClickGoesAtOnce", "m1 c1 r1", "m1 c1 r1"},
    {"KeysTakenAClickGoesAtOnce", "k1 u1 k2 u2 p1 p2 c1 r1", "k1 u1 k2 u2 c1 r1"},
    {"KeysNotTakenAClickWaitsForTheLast", "k1 k2 k3 p1 c1 r1 p2", "k1 k2 k3"},
    {"TheClickGoesWhenTheLastKeyIsTaken", "k1 k2 k3 p1 c1 r1 p2 p3", "k1 k2 k3 c1 r1"},
    {"MotionBeforeAClickIsNotHeld", "k1 m1 m2", "k1 m1 m2"},
    {"MotionAfterAHeldClickWaitsBehindIt", "k1 c1 m1 r1 p1", "k1 c1 m1 r1"},
    {"KeysAfterAHeldClickFollowIt", "k1 c1 r1 k2 u2 p1", "k1 c1 r1 k2 u2"},
    {"AReleaseAfterKeysHeldBehindItWaitsForThem", "k1 c1 k2 r1 p1", "k1 c1 k2"},
    {"AReleaseGoesOnceTheKeysBeforeItAreTaken", "k1 c1 k2 r1 p1 p2", "k1 c1 k2 r1"},
    {"ADoubleClickNotHeldGoesAsItCame", "c1 r1 c2 d2 r2", "c1 r1 c2 d2 r2"},
    {"AHeldDoubleClickKeepsItsOrderTheRepeatInPlaceOfItsPress", "k1 c1 r1 c2 d2 r2 p1", "k1 c1 r1 d2 r2"},
    {"AHeldTripleClickKeepsItsOrder", "k1 c1 r1 c2 d2 r2 c3 d3 r3 p1", "k1 c1 r1 d2 r2 d3 r3"},
    {"ADoubleClickWaitsWhole", "k1 k2 p1 c1 r1 c2 d2 r2", "k1 k2"},
    {"ARepeatPressAfterKeysWaitsForThem", "k1 d1 r1 p1", "k1 d1 r1"},
    {"NoProgressForThePatienceReleases", "k1 c1 t499", "k1"},
    {"NoProgressForThePatienceReleasesAll", "k1 c1 r1 t500", "k1 c1 r1"},
    {"AKeyLetOffIsNotWaitedForAgain", "k1 c1 t500 r1 c2 r2", "k1 c1 r1 c2 r2"},
    {"AfterALetOffNewKeysAreWaitedFor", "k1 c1 t500 r1 k2 c2 r2", "k1 c1 r1 k2"},
    {"AfterALetOffTakenKeysReleaseAtOnce", "k1 c1 t500 r1 k2 c2 r2 p1", "k1 c1 r1 k2 c2 r2"},
    {"ALetOffKeyShownLateIsNoLongerOwed", "k1 c1 t500 r1 p1 k2 c2 r2 t900", "k1 c1 r1 k2"},
    {"ALetOffKeyShownLateThenItsFollowerTaken", "k1 c1 t500 r1 p1 k2 c2 r2 p2", "k1 c1 r1 k2 c2 r2"},
    {"ASlowPageThatProgressesIsWaitedFor", "k1 k2 k3 c1 t400 p1 t800 p2 t1200 p3", "k1 k2 k3 c1"},
    {"PatienceCountsFromTheLastProgress", "k1 k2 c1 t400 p1 t899", "k1 k2"},
    {"PatienceRunsOutAfterTheLastProgress", "k1 k2 c1 t400 p1 t900", "k1 k2 c1"},
    {"PatienceCountsFromTheHoldNotAnEarlierReport", "k1 p1 t2000 k2 c1 t2499", "k1 k2"},
    {"AnAcceleratorKeyIsNotWaitedFor", "a1 c1 r1", "a1 c1 r1"},
    {"KeysTheViewWasNotGivenAreNoOnesToWaitFor", "p30 k1 c1 r1", "k1"},
    {"KeysTheViewWasNotGivenThenOurKeyTaken", "p30 k1 c1 r1 p31", "k1 c1 r1"},
    {"APageLoadReleasesWhatWasHeld", "k1 k2 c1 r1 load", "k1 k2 c1 r1"},
    {"APageThatCountsAgainIsFollowed", "k1 p1 load k2 p1 c1 r1", "k1 k2 c1 r1"},
    {"ACountThatStartsAgainWithoutALoad", "k1 k2 p2 k3 p1 c1 r1", "k1 k2 k3 c1 r1"},
    {"AStaleRepeatedCountIsNoProgress", "k1 k2 p1 c1 t400 p1 t500", "k1 k2 c1"},
};

// Test names come from each case's name field, so those names must be unique and valid test
// identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, InputOrderTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shell
