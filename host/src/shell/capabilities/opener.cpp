// Opening an address or a file with the system's handler: web and mail addresses, and paths
// inside the file-system scope. Everything else is refused.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <gio/gio.h>

#include "shell/capabilities/command_support.h"
#include "shell/capabilities/services.h"
#include "shell/gobject_ptr.h"

namespace varnel::shell::caps {
namespace {

std::string scheme_of(const std::string& target) {
  const auto colon = target.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  const std::string scheme = target.substr(0, colon);
  if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
  for (char ch : scheme) {
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '+' && ch != '-' && ch != '.') return {};
  }
  std::string lower = scheme;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char ch) { return std::tolower(ch); });
  return lower;
}

std::optional<std::string> launch(const std::string& uri) {
#ifdef VARNEL_TEST_HOOKS
  // Tests record what would be opened instead of starting a browser.
  if (const char* log = std::getenv("VARNEL_TEST_OPENER_LOG"); log && *log) {
    std::ofstream(log, std::ios::app) << uri << "\n";
    return std::nullopt;
  }
#endif
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
    std::string message = error ? error->message : "no handler";
    g_clear_error(&error);
    return "cannot open " + uri + ": " + message;
  }
  return std::nullopt;
}

}  // namespace

// The decision alone, for the command and its tests: the address to hand to the system, or why not.
std::optional<std::string> opener_target(const std::string& target, FsScope& scope, std::string* refusal) {
  const std::string scheme = scheme_of(target);
  if (scheme == "http" || scheme == "https" || scheme == "mailto") {
    if (target.find_first_of(" \t\r\n") != std::string::npos) {
      *refusal = "not allowed to open " + target + ": the address contains blanks";
      return std::nullopt;
    }
    return target;
  }
  if (scheme.empty() && !target.empty() && target.front() == '/') {
    const auto resolved = scope.check(target);
    if (!resolved) {
      *refusal = "path not allowed: " + target;
      return std::nullopt;
    }
    GCharPtr uri(g_filename_to_uri(resolved->c_str(), nullptr, nullptr));
    if (!uri) {
      *refusal = "not allowed to open " + target;
      return std::nullopt;
    }
    return std::string(uri.get());
  }
  *refusal = "not allowed to open " + target + ": only http, https and mailto addresses and allowed paths";
  return std::nullopt;
}

void add_opener_commands(Capability& capability, std::shared_ptr<Services> services) {
  add_command(capability, "opener.open", [services](const CallContext&, Invocation& inv) {
    const auto target = string_arg(inv, "path");
    if (!target) return;
    std::string refusal;
    const auto uri = opener_target(*target, scope_of(*services), &refusal);
    if (!uri) return inv.reject(refusal);
    if (auto error = launch(*uri)) return inv.reject(*error);
    inv.resolve(nullptr);
  });
}

}  // namespace varnel::shell::caps
