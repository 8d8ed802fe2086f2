#pragma once

#include <chrono>
#include <functional>

namespace shell {

// Bounds the application's exit. The orderly exit waits for the commands still running, and
// some of them cannot be stopped: one step of SQLite (an instr() over megabytes) may take
// minutes, and an open() may block. The database's write-ahead log keeps the file sound when
// the process ends in the middle of either, so once the exit has begun the process ends after
// a grace period whatever still runs.

// Starts the thread that waits for the exit to begin. When it has begun, `onBegin` runs on that
// thread (the application asks its main loop to quit there), and once `grace` has passed the
// process ends with the status last set. Once per process.
void watchExit(std::chrono::milliseconds grace, std::function<void()> onBegin);

// Begins the exit; only the first call counts. Any thread, also a signal handler. Without
// watchExit() it does nothing.
void beginExit();

// The status the process ends with when the grace period runs out (0 unless set). Any thread.
void setExitStatus(int status);

// SIGTERM, SIGINT and SIGHUP begin the exit. The handler only wakes the watching thread, so
// the signal counts even while the main loop is busy.
void beginExitOnSignals();

}  // namespace shell
