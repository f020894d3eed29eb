/*
 * Allows a command only when the origin equals APP_ORIGIN and MAIN_WINDOW_CAPABILITY holds an
 * entry for that command and window; the rest is refused with a text naming all three.
 */
#include "permissions.h"

namespace varnel {
namespace {

bool label_matches(std::string_view pattern, std::string_view label) {
  if (pattern == "*") return true;
  return pattern == label;
}

}  // namespace

std::string origin_of(std::string_view uri) {
  const auto scheme_end = uri.find("://");
  // The empty result never equals APP_ORIGIN, so such an address gets no grant.
  if (scheme_end == std::string_view::npos) return {};
  const auto rest = uri.substr(scheme_end + 3);
  const auto auth_end = rest.find_first_of("/?#");
  return std::string(uri.substr(0, scheme_end + 3)) +
         std::string(auth_end == std::string_view::npos ? rest : rest.substr(0, auth_end));
}

shell::Result<void> check_permission(std::string_view command, std::string_view window_label,
                                     std::string_view origin) {
  if (origin == APP_ORIGIN) {
    for (const auto& entry : MAIN_WINDOW_CAPABILITY) {
      if (entry.command == command && label_matches(entry.window_pattern, window_label)) return {};
    }
  }
  return shell::Failure{"command " + std::string(command) + " not allowed on window \"" + std::string(window_label) +
                        "\" from origin \"" + std::string(origin) + "\""};
}

}  // namespace varnel
