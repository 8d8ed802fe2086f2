/*
 * Each task is boxed on the heap and run once by a GLib idle or timeout source, and the source's
 * destroy notify deletes it whether or not it ran.
 */
#include "shell/window/main_thread.h"

#include <glib.h>

#include <utility>

namespace shell {
namespace {

gboolean runOnce(gpointer data) {
  (*static_cast<Task*>(data))();
  return G_SOURCE_REMOVE;
}

void deleteTask(gpointer data) { delete static_cast<Task*>(data); }

}  // namespace

void postToMainThread(Task task) {
  g_idle_add_full(G_PRIORITY_DEFAULT, runOnce, new Task(std::move(task)), deleteTask);
}

void postToMainThreadAfter(std::chrono::milliseconds delay, Task task) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), runOnce, new Task(std::move(task)),
                     deleteTask);
}

}  // namespace shell
