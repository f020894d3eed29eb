#pragma once
// Window setup at start: the application menu, the title-bar inset of the window "main" kept
// on every resize, and the full-screen events for the page.

#include <optional>
#include <string>

namespace varnel::shell {

class Application;

inline constexpr const char* FULLSCREEN_EVENT = "window:fullscreen";

// Installs the menu, then, when the window "main" holds its web view, applies the inset, follows
// resizes and starts the full-screen observer. Fails only when the menu cannot be installed.
std::optional<std::string> setup_main_window(Application& app);

}  // namespace varnel::shell
