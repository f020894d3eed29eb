#pragma once
// Where the web view keeps the page's storage (local storage, IndexedDB) and its caches.

#include <filesystem>
#include <string_view>

namespace varnel::shell {

std::filesystem::path webview_data_dir(std::string_view identifier);
std::filesystem::path webview_cache_dir(std::string_view identifier);

}  // namespace varnel::shell
