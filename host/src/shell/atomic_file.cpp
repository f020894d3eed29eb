#include "shell/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnel {
namespace fs = std::filesystem;

std::optional<std::string> write_file_atomically(const fs::path& target, std::span<const unsigned char> bytes) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string tmpl = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
  const int fd = mkstemp(tmpl.data());
  if (fd < 0) return "cannot create a temporary file in " + folder.string() + ": " + std::strerror(errno);

  auto fail = [&](const char* what) {
    const std::string message = std::string(what) + " " + target.string() + ": " + std::strerror(errno);
    close(fd);
    unlink(tmpl.c_str());
    return message;
  };

  // Keep the permissions of the file being replaced; new files get the usual 0666 & ~umask.
  struct stat old_stat {};
  if (stat(target.c_str(), &old_stat) == 0) {
    fchmod(fd, old_stat.st_mode & 07777);
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
  }

  size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    written += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) return fail("cannot flush");
  if (close(fd) != 0) {
    const std::string message = "cannot close " + target.string() + ": " + std::strerror(errno);
    unlink(tmpl.c_str());
    return message;
  }
  if (rename(tmpl.c_str(), target.c_str()) != 0) {
    const std::string message = "cannot replace " + target.string() + ": " + std::strerror(errno);
    unlink(tmpl.c_str());
    return message;
  }
  // Make the rename itself durable.
  const int dir_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return std::nullopt;
}

std::optional<std::string> write_file_atomically(const fs::path& target, std::string_view text) {
  return write_file_atomically(
      target, std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

}  // namespace varnel
