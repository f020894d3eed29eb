#pragma once
// Writing a file so that a failure never destroys what was there before.

#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace varnel {

// Writes the bytes to a temporary file in the target's folder, flushes it to disk and renames it
// over the target. Returns nothing on success, else the error text; the old file is untouched.
std::optional<std::string> write_file_atomically(const std::filesystem::path& target,
                                                 std::span<const unsigned char> bytes);
std::optional<std::string> write_file_atomically(const std::filesystem::path& target, std::string_view text);

}  // namespace varnel
