// The end-to-end test target: the product's start-up with WebDriver automation allowed and the
// save panel and the system's handlers replaced by files the tests read and write.
//
//   --save-answer-file=PATH     answer save panels from PATH ("cancel" or a path)
//   --system-log=PATH           record opened addresses and revealed items instead of opening them
//   --page-key-log=PATH         record each page key as it is issued
//   --report-first-frame        print "first-frame <ns>" once the page has drawn its first frame
//   --close-after-first-frame   then close the window as its close button would
//   --start-uri=URI             load URI first instead of the entry page
//   --no-automation             leave WebDriver automation off (benchmarks)
//   --hold-wal-write=PATH       stop inside the next write that PATH asks for, until killed
// The page's console messages go to standard output. Unknown arguments (the driver adds its own) are ignored.

#include <string>
#include <string_view>

#include "app.h"
#include "shell/testing/test_hooks.h"

namespace {

bool takeValue(std::string_view argument, std::string_view option, std::string& value) {
  if (!argument.starts_with(option)) return false;
  value = std::string(argument.substr(option.size()));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  brellin_lib::StartupOverrides overrides;
  bool firstFrame = false, closeAfterFirstFrame = false, automation = true;
  for (int i = 1; i < argc; ++i) {
    std::string_view argument = argv[i];
    std::string value;
    if (takeValue(argument, "--save-answer-file=", value)) {
      overrides.savePanel = shell::testing::answerFileSavePanel(value);
    } else if (takeValue(argument, "--system-log=", value)) {
      overrides.launchUri = shell::testing::recordingUriLauncher(value);
      overrides.revealItem = shell::testing::recordingItemRevealer(value);
    } else if (takeValue(argument, "--page-key-log=", value)) {
      shell::testing::recordPageKeys(overrides, value);
    } else if (takeValue(argument, "--hold-wal-write=", value)) {
      shell::testing::holdWalWrites(value);
    } else if (takeValue(argument, "--start-uri=", value)) {
      overrides.hooks.startUri = value;
    } else if (argument == "--no-automation") {
      automation = false;
    } else if (argument == "--report-first-frame") {
      firstFrame = true;
    } else if (argument == "--close-after-first-frame") {
      firstFrame = closeAfterFirstFrame = true;
    }
  }
  if (automation) shell::testing::allowAutomation(overrides);
  shell::testing::writeConsoleToStdout(overrides);
  if (firstFrame) shell::testing::reportFirstFrame(overrides, closeAfterFirstFrame);
  brellin_lib::runWith(std::move(overrides));
}
