#pragma once
// Removing a file or folder for the page. A folder goes only as a whole that the scope admits:
// every entry below it must be admitted itself, links are never followed, and a refusal comes
// before anything is deleted.

#include <filesystem>
#include <string>

#include "fs_scope.h"
#include "shell/result.h"

namespace varnel::shell {

// Removes `path` itself (a link, not what it points to). Fails with "path not allowed: <path>"
// when the scope refuses.
Result<void> remove_in_scope(const FsScope& scope, const std::string& path, bool recursive);

}  // namespace varnel::shell
