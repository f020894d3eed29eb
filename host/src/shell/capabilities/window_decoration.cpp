/*
 * Keeps the inset as data attached to the GTK window and reports it to the test hook. The window
 * owns the stored copy.
 */
#include "shell/capabilities/window_decoration.h"

#include "shell/capabilities/services.h"
#include "shell/test_hooks.h"

namespace varnel::shell::caps {

Result<void> apply_traffic_light_inset(GtkWindow* window, Inset inset) {
  if (window == nullptr || !GTK_IS_WINDOW(window)) return Failure{"no window to place the buttons of"};
  auto* kept = static_cast<Inset*>(g_object_get_data(G_OBJECT(window), "varnel-traffic-light-inset"));
  if (kept == nullptr) {
    kept = new Inset(inset);
    // The destroy notify frees the copy along with the window. Later calls find it under the same
    // key and overwrite it, so there is one allocation per window.
    g_object_set_data_full(G_OBJECT(window), "varnel-traffic-light-inset", kept,
                           [](gpointer p) { delete static_cast<Inset*>(p); });
  }
  *kept = inset;
  test_hooks::log_inset(window, inset.x, inset.y);
  return {};
}

void add_window_decoration(Capability&, std::shared_ptr<Services>) {
  // No commands of its own: the setup hook applies the inset.
}

}  // namespace varnel::shell::caps
