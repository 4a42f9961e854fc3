/*
 * Posts each task as a one-shot idle source on GLib's default main context, whose destroy notify
 * deletes it once run or dropped.
 */
#include "framework/main_thread.h"

#include <glib.h>

namespace tessary::framework {

void post_to_main_thread(std::unique_ptr<MainThreadTask> task) {
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        static_cast<MainThreadTask*>(data)->run();
        return G_SOURCE_REMOVE;
      },
      task.release(), [](gpointer data) { delete static_cast<MainThreadTask*>(data); });
}

// Runs one non-blocking iteration; true when something was dispatched.
bool run_pending_main_thread_tasks() { return g_main_context_iteration(nullptr, FALSE); }

}  // namespace tessary::framework
