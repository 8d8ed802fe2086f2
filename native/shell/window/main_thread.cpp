#include "shell/window/main_thread.h"

#include <glib.h>

namespace shell {

void postToMainThread(Task task) {
  auto* queued = new Task(std::move(task));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<Task*>(data))();
        return G_SOURCE_REMOVE;
      },
      queued, [](gpointer data) { delete static_cast<Task*>(data); });
}

}  // namespace shell
