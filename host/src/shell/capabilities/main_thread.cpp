/*
 * Queues the work as a one-shot GLib source, which owns a heap copy and deletes it through the
 * destroy notify.
 */
#include "shell/capabilities/main_thread.h"

#include <glib.h>

namespace varnel::shell::caps {

void on_main_thread(std::function<void()> work) {
  auto* job = new std::function<void()>(std::move(work));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer p) -> gboolean {
        (*static_cast<std::function<void()>*>(p))();
        // Removing the source triggers that delete.
        return G_SOURCE_REMOVE;
      },
      job, [](gpointer p) { delete static_cast<std::function<void()>*>(p); });
}

}  // namespace varnel::shell::caps
