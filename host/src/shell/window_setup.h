#pragma once
// Window setup at start: the application menu, the title-bar inset of the window "main" kept
// on every resize, and the full-screen events for the page.

#include <string>

#include <gio/gio.h>

#include "shell/result.h"

namespace varnel::shell {

class Application;

inline constexpr const char* FULLSCREEN_EVENT = "window:fullscreen";

// The application menu: the product's submenu, "Edit" and "Window", each made of sections of
// standard items. The caller owns the menu.
GMenu* build_app_menu(const std::string& product_name);

// The full-screen observer: emits FULLSCREEN_EVENT true once a window has entered full screen and
// false when it leaves. The windows' state events of GTK stand in for the macOS notifications.
void observe_macos_fullscreen(Application& app);

// Installs the menu, then, when the window "main" holds its web view, applies the inset, follows
// resizes and starts the full-screen observer. Fails only when the menu cannot be installed.
Result<void> setup_main_window(Application& app);

}  // namespace varnel::shell
