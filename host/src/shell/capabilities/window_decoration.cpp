#include "shell/capabilities/window_decoration.h"

#include <cstdlib>
#include <fstream>

#include "shell/capabilities/services.h"

namespace varnel::shell::caps {

std::optional<std::string> apply_traffic_light_inset(GtkWindow* window, Inset inset) {
  if (window == nullptr || !GTK_IS_WINDOW(window)) return "no window to place the buttons of";
  auto* kept = static_cast<Inset*>(g_object_get_data(G_OBJECT(window), "varnel-traffic-light-inset"));
  if (kept == nullptr) {
    kept = new Inset(inset);
    g_object_set_data_full(G_OBJECT(window), "varnel-traffic-light-inset", kept,
                           [](gpointer p) { delete static_cast<Inset*>(p); });
  }
  *kept = inset;
#ifdef VARNEL_TEST_HOOKS
  // Tests count the applications of the inset.
  if (const char* log = std::getenv("VARNEL_TEST_INSET_LOG"); log && *log) {
    int width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    std::ofstream(log, std::ios::app) << "inset " << inset.x << " " << inset.y << " " << width << "x" << height << "\n";
  }
#endif
  return std::nullopt;
}

void add_window_decoration(Capability&, std::shared_ptr<Services>) {
  // No commands of its own: the setup hook applies the inset.
}

}  // namespace varnel::shell::caps
