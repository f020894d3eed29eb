/*
 * Deletes one entry, or a whole folder tree, after asking the scope. remove_in_scope checks the
 * entry itself and handles the simple case directly; for a recursive removal check_tree first
 * walks the whole tree, and only then does remove_at delete it depth first. remove_at reports
 * plain errno values, which remove_in_scope turns into a Failure with text.
 */
#include "shell/scoped_remove.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace varnel::shell {
namespace fs = std::filesystem;
namespace {

Failure cannot(const fs::path& path, const std::string& why) { return Failure{"cannot remove " + path.string() + ": " + why}; }

// Whether the scope admits the removal of every entry below `folder`, links not followed.
Result<void> check_tree(const FsScope& scope, const fs::path& folder) {
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, fs::directory_options::none, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (!scope.check_entry(it->path().string(), FsAccess::Remove)) {
      return Failure{"path not allowed: " + it->path().string()};
    }
  }
  // A failed step also ends the walk, so the error is read after the loop; a folder that cannot be
  // listed stops the removal.
  if (ec) return cannot(folder, ec.message());
  return {};
}

// Removes `name` in the folder `dir_fd`, a folder's contents first. Folders are entered through
// descriptors opened with O_NOFOLLOW, so a folder swapped for a link meanwhile is not followed.
int remove_at(int dir_fd, const char* name) {
  struct stat st {};
  if (fstatat(dir_fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return unlinkat(dir_fd, name, 0) == 0 ? 0 : errno;
  const int fd = openat(dir_fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno;
  // On success the stream owns fd and closedir closes it; only the failure branch closes fd by
  // hand, saving errno first because close may change it.
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    close(fd);
    return error;
  }
  // Names are collected before any deletion, since changing a folder while readdir walks it can
  // make the listing unreliable.
  std::vector<std::string> names;
  while (const dirent* d = readdir(dir)) {
    if (std::strcmp(d->d_name, ".") != 0 && std::strcmp(d->d_name, "..") != 0) names.emplace_back(d->d_name);
  }
  int error = 0;
  for (const auto& child : names) {
    // The first failure ends the work; siblings removed before it stay removed.
    if ((error = remove_at(dirfd(dir), child.c_str())) != 0) break;
  }
  closedir(dir);
  if (error != 0) return error;
  return unlinkat(dir_fd, name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

}  // namespace

Result<void> remove_in_scope(const FsScope& scope, const std::string& path, bool recursive) {
  const auto checked = scope.check_entry(path, FsAccess::Remove);
  if (!checked) return Failure{"path not allowed: " + path};
  const fs::path& entry = *checked;
  std::error_code ec;
  // The status is that of a link itself, so a dangling link still counts as existing and can be
  // removed.
  const auto status = fs::symlink_status(entry, ec);
  if (!fs::exists(status)) return cannot(entry, "no such file or folder");
  // Without recursive, a folder goes only if it is empty; otherwise fs::remove reports an error.
  if (!recursive || !fs::is_directory(status)) {
    fs::remove(entry, ec);
    if (ec) return cannot(entry, ec.message());
    return {};
  }
  if (auto admitted = check_tree(scope, entry); !admitted) return admitted;
  const fs::path parent = entry.parent_path();
  const int parent_fd = open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent_fd < 0) return cannot(entry, std::strerror(errno));
  const int error = remove_at(parent_fd, entry.filename().c_str());
  close(parent_fd);
  if (error != 0) return cannot(entry, std::strerror(error));
  return {};
}

}  // namespace varnel::shell
