#pragma once
// Reading a file or a folder listing for the page without ever waiting on what is not a plain
// file or folder: a named pipe, a device or a socket is refused, not opened for good.

#include <filesystem>
#include <string>
#include <vector>

#include "shell/result.h"

namespace varnel::shell {

// The whole contents of a regular file.
Result<std::string> read_regular_file(const std::filesystem::path& path);

struct FolderEntry {
  std::string name;
  bool is_directory = false;  // links followed
  bool is_file = false;       // a regular file, links followed
  bool is_symlink = false;
};

// The entries of a folder, without "." and "..".
Result<std::vector<FolderEntry>> list_folder(const std::filesystem::path& path);

}  // namespace varnel::shell
