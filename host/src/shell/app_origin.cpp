#include "app_origin.h"

#include <strings.h>

#include "gobject_ptr.h"

namespace varnel::shell {
namespace {

GUriPtr parse(std::string_view uri) {
  std::string text(uri);
  return GUriPtr(g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr));
}

bool is_app_uri(GUri* uri) {
  if (uri == nullptr) return false;
  const char* scheme = g_uri_get_scheme(uri);
  const char* host = g_uri_get_host(uri);
  // GLib returns the scheme in lower case, so an exact comparison is enough; the host needs one
  // that ignores case. Port -1 means the address named none.
  return scheme != nullptr && APP_SCHEME == scheme && host != nullptr &&
         g_ascii_strcasecmp(host, std::string(APP_HOST).c_str()) == 0 && g_uri_get_userinfo(uri) == nullptr &&
         g_uri_get_port(uri) == -1;
}

}  // namespace

std::string app_url(std::string_view page) {
  std::string url;
  url.append(APP_SCHEME).append("://").append(APP_HOST).append("/");
  while (page.starts_with('/')) page.remove_prefix(1);
  url.append(page);
  return url;
}

bool is_app_origin(std::string_view uri) { return is_app_uri(parse(uri).get()); }

std::optional<std::string> app_path(std::string_view uri) {
  GUriPtr parsed = parse(uri);
  if (!is_app_uri(parsed.get())) return std::nullopt;
  // This view points into `parsed`, so the path is copied before that is freed.
  std::string_view path = g_uri_get_path(parsed.get());
  return std::string(path.empty() ? std::string_view("/") : path);
}

bool is_external_uri(std::string_view uri) {
  GUriPtr parsed = parse(uri);
  if (!parsed) return false;
  std::string_view scheme = g_uri_get_scheme(parsed.get());
  return scheme == "http" || scheme == "https" || scheme == "mailto";
}

}  // namespace varnel::shell
