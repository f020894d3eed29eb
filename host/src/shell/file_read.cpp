/*
 * Reads regular files and lists folders through descriptors, so that type checks apply to what was
 * actually opened and not to a path that may change meanwhile. Failures carry the path and the
 * system's error text.
 */
#include "shell/file_read.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace varnel::shell {
namespace fs = std::filesystem;
namespace {

// Owns one descriptor.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Gives up ownership: the stored -1 makes the destructor skip the close.
  int release() { return std::exchange(fd_, -1); }

 private:
  int fd_;
};

// The callers pass errno as an argument, so it is read before their Fd closes and could change it.
Failure failed(const std::string& what, const fs::path& path, int error) {
  return Failure{what + " " + path.string() + ": " + std::strerror(error)};
}

}  // namespace

Result<std::string> read_regular_file(const fs::path& path) {
  // O_NONBLOCK: opening a pipe for reading would otherwise wait for a writer. The type is
  // checked on what was opened, so a file swapped for a pipe meanwhile is caught too.
  Fd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) return failed("cannot read", path, errno);
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return failed("cannot read", path, errno);
  if (S_ISDIR(st.st_mode)) return Failure{"cannot read " + path.string() + ": it is a folder"};
  if (!S_ISREG(st.st_mode)) return Failure{"cannot read " + path.string() + ": it is not a regular file"};
  // Non-blocking mode was needed only for the open; the reads below expect ordinary blocking
  // behaviour.
  const int flags = fcntl(fd.get(), F_GETFL);
  if (flags >= 0) fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);

  std::string data;
  // The size is only a hint for the allocation. The loop reads to the end of the file, so one that
  // grew or shrank since fstat is still read as it is.
  data.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      // A signal interrupted the read before any data arrived, so it is simply tried again.
      if (errno == EINTR) continue;
      return failed("cannot read", path, errno);
    }
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  return data;
}

// Entries come in the order readdir gives them, unsorted and without "." and "..".
Result<std::vector<FolderEntry>> list_folder(const fs::path& path) {
  Fd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return failed("cannot read the folder", path, errno);
  struct stat st {};
  if (fstat(fd.get(), &st) != 0) return failed("cannot read the folder", path, errno);
  if (!S_ISDIR(st.st_mode)) return failed("cannot read the folder", path, ENOTDIR);
  DIR* dir = fdopendir(fd.get());
  if (dir == nullptr) return failed("cannot read the folder", path, errno);
  // The directory stream owns the descriptor from here on and closedir closes it; without the
  // release it would be closed twice. Had fdopendir failed, Fd would still close it.
  fd.release();
  std::vector<FolderEntry> entries;
  // readdir returns null both at the end and on an error, and only errno tells them apart, so it
  // has to be 0 before the call.
  errno = 0;
  while (const dirent* d = readdir(dir)) {
    const std::string name = d->d_name;
    if (name == "." || name == "..") continue;
    FolderEntry entry{name};
    struct stat own {};
    // Describes the entry itself, without following a link. If this fails, for instance because
    // the entry was just removed, it is still listed, by name.
    if (fstatat(dirfd(dir), d->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0) {
      entry.is_symlink = S_ISLNK(own.st_mode);
      struct stat target = own;
      // For a link the target is looked up as well, so a link to a folder is marked both symlink
      // and directory. A broken link is marked as a symlink only.
      if (!entry.is_symlink || fstatat(dirfd(dir), d->d_name, &target, 0) == 0) {
        entry.is_directory = S_ISDIR(target.st_mode);
        entry.is_file = S_ISREG(target.st_mode);
      }
    }
    entries.push_back(std::move(entry));
    // The fstatat calls may have set errno, which would make the normal end of the listing look
    // like an error.
    errno = 0;
  }
  // Saved first, because closedir may change errno.
  const int error = errno;
  closedir(dir);
  if (error != 0) return failed("cannot read the folder", path, error);
  return entries;
}

}  // namespace varnel::shell
