#pragma once

#include <string>

#include "app.h"

// Parts of the end-to-end test target that the product never links.
namespace shell::testing {

// Lets WebKitWebDriver drive the window: automation is allowed, a session reports the package's
// name and version, takes the window's view as its own, and closing that view ends the program.
void allowAutomation(brellin_lib::StartupOverrides& overrides);

// Copies the page's console messages to standard output.
void writeConsoleToStdout(brellin_lib::StartupOverrides& overrides);

// Writes "first-frame <CLOCK_MONOTONIC nanoseconds>" to standard output once the page has drawn
// its first frame after DOMContentLoaded; with `closeWindow` it then closes the window as its
// close button would.
void reportFirstFrame(brellin_lib::StartupOverrides& overrides, bool closeWindow);

// A save panel that asks no one: each save reads `answerFile` ("cancel", or the path to answer)
// and writes the page's request as JSON to `answerFile` + ".request.json".
SavePanel answerFileSavePanel(std::string answerFile);

// Record instead of opening: each address or revealed path is appended to `logFile` as a line
// "open <url>" or "reveal <path>".
UriLauncher recordingUriLauncher(std::string logFile);
ItemRevealer recordingItemRevealer(std::string logFile);

// Appends each page key to `logFile` as it is issued, one a line, so that a test can send a call
// that carries an old key.
void recordPageKeys(brellin_lib::StartupOverrides& overrides, std::string logFile);

// Makes SQLite's default file system stop a write at a moment the test chooses, for a kill there.
// A line in `requestFile` asks for a stop inside the next write transaction: "frame <n>" before its
// n-th frame reaches the write-ahead log, "commit" before its committing frame does, "committed"
// once the log holding that frame is synced (committed, not yet answered). The request is taken (the file
// removed) at the transaction's first frame; once stopped, `requestFile` + ".held" holds
// "held <request> at frame <n>" and the writing thread stays there until the program is killed.
// A transaction that commits before the moment asked for ends the request. Call before SQLite
// opens anything.
void holdWalWrites(std::string requestFile);

}  // namespace shell::testing
