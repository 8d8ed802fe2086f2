#pragma once

#include <chrono>

#include "shell/bridge/task.h"

namespace shell {

// Queues `task` on the GTK main loop (the default main context); it runs there later, never
// inline, in the order queued. Any thread. A task still queued when the loop has ended is
// never run.
void postToMainThread(Task task);

// The same, once `delay` has passed.
void postToMainThreadAfter(std::chrono::milliseconds delay, Task task);

}  // namespace shell
