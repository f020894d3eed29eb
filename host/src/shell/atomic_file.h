#pragma once
// Writing a file so that a failure never destroys what was there before.

#include <chrono>
#include <filesystem>
#include <span>
#include <string>

#include "shell/result.h"

namespace varnel {

// A temporary file of a write that no longer runs once it is untouched for this long.
inline constexpr std::chrono::seconds STALE_TEMPORARY_AGE{60};

// Writes the bytes to a temporary file in the target's folder, flushes it to disk and renames it
// over the target. On failure the old file is untouched.
// Temporary files that earlier writes left in that folder (killed mid-way) are removed first.
shell::Result<void> write_file_atomically(const std::filesystem::path& target, std::span<const unsigned char> bytes);
shell::Result<void> write_file_atomically(const std::filesystem::path& target, std::string_view text);

// Whether `name` is one of the temporary files above: ".<target name>.tmp-XXXXXX".
bool is_temporary_file_name(std::string_view name);

// Removes the temporary files that writes killed mid-way left in `folder`: those no write of
// this process holds and that were untouched for `age`. Never follows a link.
void remove_stale_temporary_files(const std::filesystem::path& folder,
                                  std::chrono::seconds age = STALE_TEMPORARY_AGE);

}  // namespace varnel
