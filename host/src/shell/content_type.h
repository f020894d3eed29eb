#pragma once

#include <string_view>

namespace varnel::shell {

// The web content type of an asset path, by its file extension (case-insensitive).
// Unknown extensions and names without one are served as application/octet-stream.
std::string_view content_type_for_path(std::string_view path);

}  // namespace varnel::shell
