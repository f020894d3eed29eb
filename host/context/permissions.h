#pragma once
// Which shell capability commands the page may call, from which window and origin.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varnel {

// One granted command: its identifier and the window label patterns it is granted to.
struct PermissionEntry {
  std::string_view command;
  std::string_view window_pattern;
};

// The window that holds every grant, and the only origin that gets any.
inline constexpr std::string_view MAIN_WINDOW_LABEL = "main";
inline constexpr std::string_view APP_ORIGIN = "app://localhost";

// The commands granted to the window "main" for the application's own page.
std::span<const PermissionEntry> main_window_capability();

// Scheme and authority of a page address ("app://localhost/index.html" -> "app://localhost").
std::string origin_of(std::string_view uri);

// Nothing when the command may run; otherwise the refusal text for the page.
std::optional<std::string> check_permission(std::string_view command, std::string_view window_label,
                                            std::string_view origin);

}  // namespace varnel
