// Opening an address or a file with the system's handler: web and mail addresses, and paths
// inside the file-system scope. Everything else is refused.

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <gio/gio.h>

#include "shell/capabilities/command_support.h"
#include "shell/capabilities/services.h"
#include "shell/gobject_ptr.h"
#include "shell/test_hooks.h"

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

std::optional<std::string> unescaped(const std::string& text) {
  GCharPtr plain(g_uri_unescape_string(text.c_str(), nullptr));
  if (!plain) return std::nullopt;
  return std::string(plain.get());
}

std::string escaped(const std::string& text, const char* keep) {
  GCharPtr coded(g_uri_escape_string(text.c_str(), keep, FALSE));
  return coded ? std::string(coded.get()) : std::string();
}

// A mail address keeps its recipients and only the subject and body fields, decoded and encoded
// anew: other fields (attach, cc, headers) would let the page make the mail program do more than
// start a mail to the recipient.
std::optional<std::string> clean_mailto(const std::string& target) {
  std::string rest = target.substr(std::string_view("mailto:").size());
  rest = rest.substr(0, rest.find('#'));
  const auto query = rest.find('?');
  const auto address = unescaped(rest.substr(0, query));
  if (!address || address->find_first_of("?&#") != std::string::npos ||
      std::any_of(address->begin(), address->end(), [](unsigned char ch) { return ch < 0x20 || ch == 0x7f; })) {
    return std::nullopt;
  }
  std::string clean = "mailto:" + escaped(*address, "@,");
  if (query == std::string::npos) return clean;
  std::optional<std::string> subject, body;
  std::string fields = rest.substr(query + 1);
  for (size_t start = 0; start <= fields.size();) {
    const size_t end = std::min(fields.find('&', start), fields.size());
    const std::string field = fields.substr(start, end - start);
    start = end + 1;
    const auto eq = field.find('=');
    auto key = unescaped(field.substr(0, eq));
    const auto value = unescaped(eq == std::string::npos ? std::string() : field.substr(eq + 1));
    if (!key || !value) continue;
    std::transform(key->begin(), key->end(), key->begin(), [](unsigned char ch) { return std::tolower(ch); });
    if (*key == "subject" && !subject) subject = value;
    if (*key == "body" && !body) body = value;
  }
  char separator = '?';
  for (const auto& [name, value] : {std::pair{"subject", subject}, std::pair{"body", body}}) {
    if (!value) continue;
    clean += separator + std::string(name) + "=" + escaped(*value, nullptr);
    separator = '&';
  }
  return clean;
}

Result<void> launch(const std::string& uri) {
  // Tests record what would be opened instead of starting a browser.
  if (test_hooks::record_opened(uri)) return {};
  GError* error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &error)) {
    std::string message = error ? error->message : "no handler";
    g_clear_error(&error);
    return Failure{"cannot open " + uri + ": " + message};
  }
  return {};
}

}  // namespace

// The decision alone, for the command and its tests: the address to hand to the system, or why not.
Result<std::string> opener_target(const std::string& target, FsScope& scope) {
  const std::string scheme = scheme_of(target);
  if (scheme == "http" || scheme == "https" || scheme == "mailto") {
    if (target.find_first_of(" \t\r\n") != std::string::npos) {
      return Failure{"not allowed to open " + target + ": the address contains blanks"};
    }
    if (scheme != "mailto") return target;
    auto mail = clean_mailto(target);
    if (!mail) return Failure{"not allowed to open " + target + ": not a plain mail address"};
    return std::move(*mail);
  }
  if (scheme.empty() && !target.empty() && target.front() == '/') {
    const auto resolved = scope.check(target, FsAccess::Read);
    if (!resolved) return Failure{"path not allowed: " + target};
    GCharPtr uri(g_filename_to_uri(resolved->c_str(), nullptr, nullptr));
    if (!uri) return Failure{"not allowed to open " + target};
    return std::string(uri.get());
  }
  return Failure{"not allowed to open " + target + ": only http, https and mailto addresses and allowed paths"};
}

void add_opener_commands(Capability& capability, std::shared_ptr<Services> services) {
  add_command(capability, "opener.open", [services](const CallContext&, Invocation& inv) {
    const auto target = string_arg(inv, "path");
    if (!target) return;
    const auto uri = opener_target(*target, scope_of(*services));
    if (!uri) return inv.reject(uri.error());
    if (const auto launched = launch(uri.value()); !launched) return inv.reject(launched.error());
    inv.resolve(nullptr);
  });
}

}  // namespace varnel::shell::caps
