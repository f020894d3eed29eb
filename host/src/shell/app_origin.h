#pragma once
// The application's own origin: the page is served from app://localhost and only
// that origin may reach the bridge.

#include <optional>
#include <string>
#include <string_view>

namespace varnel::shell {

inline constexpr std::string_view APP_SCHEME = "app";
inline constexpr std::string_view APP_HOST = "localhost";

// "app://localhost/<page>"
std::string app_url(std::string_view page);

// True when `uri` belongs to app://localhost (no user, no port, any path).
bool is_app_origin(std::string_view uri);

// The decoded path of an app://localhost address ("/index.html"), or nothing for
// any other address. Query and fragment are dropped.
std::optional<std::string> app_path(std::string_view uri);

// True for the schemes the system handles for us: http, https and mailto.
bool is_external_uri(std::string_view uri);

}  // namespace varnel::shell
