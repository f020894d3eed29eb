#include "shell/webview_storage.h"

#include <glib.h>

#include <string>

namespace varnel::shell {

// Inside the application's own data folder, apart from the files the page keeps there itself.
std::filesystem::path webview_data_dir(std::string_view identifier) {
  return std::filesystem::path(g_get_user_data_dir()) / std::string(identifier) / "webview";
}

std::filesystem::path webview_cache_dir(std::string_view identifier) {
  return std::filesystem::path(g_get_user_cache_dir()) / std::string(identifier);
}

}  // namespace varnel::shell
