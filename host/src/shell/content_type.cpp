/*
 * Looks up the lower-cased extension of a path's last segment in a fixed table. The views returned
 * point at string literals, so they stay valid after the path is gone.
 */
#include "content_type.h"

#include <array>
#include <string>
#include <utility>

#include <glib.h>

namespace varnel::shell {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 17> TYPES{{
    {"html", "text/html"},
    {"htm", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"json", "application/json"},
    {"wasm", "application/wasm"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"bmp", "image/bmp"},
    {"svg", "image/svg+xml"},
    {"wav", "audio/wav"},
    {"woff2", "font/woff2"},
    {"ttf", "font/ttf"},
    {"txt", "text/plain"},
    {"ico", "image/x-icon"},
}};

constexpr std::string_view OCTET_STREAM = "application/octet-stream";

}  // namespace

std::string_view content_type_for_path(std::string_view path) {
  // Without a slash find_last_of gives npos, and adding 1 wraps to 0, which keeps the whole path.
  // Cutting at the slash stops a dot in a folder name from counting: "v1.2/readme" has no
  // extension.
  std::string_view name = path.substr(path.find_last_of('/') + 1);
  std::size_t dot = name.find_last_of('.');
  // ".gitkeep" is a name without an extension, not an extension without a name.
  if (dot == std::string_view::npos || dot == 0) return OCTET_STREAM;
  // Only the text after the last dot counts: "app.min.JS" gives "js". A trailing dot gives an
  // empty extension, which matches no entry.
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) c = g_ascii_tolower(c);
  for (const auto& [known, type] : TYPES) {
    if (extension == known) return type;
  }
  return OCTET_STREAM;
}

}  // namespace varnel::shell
