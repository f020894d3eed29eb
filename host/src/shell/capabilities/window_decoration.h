#pragma once
// The window-decoration helper: where the system's window buttons sit inside the page's own
// title bar.

#include <gtk/gtk.h>

#include "shell/result.h"

namespace varnel::shell::caps {

struct Inset {
  float x;
  float y;
};

inline constexpr Inset TRAFFIC_LIGHT_INSET{14.0f, 18.0f};

// Applies the inset to the window as far as the platform allows. GTK draws no buttons inside
// the page's title bar, so the inset is kept on the window for whatever draws them.
Result<void> apply_traffic_light_inset(GtkWindow* window, Inset inset);

}  // namespace varnel::shell::caps
