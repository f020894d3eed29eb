#include "shell/atomic_file.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <set>

namespace varnel {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view TEMPORARY_MARK = ".tmp-";
constexpr size_t TEMPORARY_SUFFIX = 6;  // the XXXXXX that mkstemp fills in

// Read once before main: umask can only be read by setting it, which must not happen while
// writes on helper threads (or the web view) create files.
const mode_t PROCESS_UMASK = [] {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}();

// The temporary files that writes of this process are filling now; they are never stale.
std::mutex writing_mutex;
std::set<std::string> writing;

// Creates a temporary file from `tmpl` (mkstemp) and keeps its name in `writing` while it
// exists. Both happen under the lock, so a sweep never sees the file before it is marked.
class WritingMark {
 public:
  explicit WritingMark(std::string& tmpl) {
    std::lock_guard lock(writing_mutex);
    fd_ = mkstemp(tmpl.data());
    if (fd_ >= 0) writing.insert(path_ = tmpl);
  }
  ~WritingMark() {
    if (fd_ < 0) return;
    std::lock_guard lock(writing_mutex);
    writing.erase(path_);
  }
  WritingMark(const WritingMark&) = delete;
  WritingMark& operator=(const WritingMark&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  std::string path_;
};

bool being_written(const fs::path& path) {
  std::lock_guard lock(writing_mutex);
  return writing.count(path.string()) > 0;
}

}  // namespace

bool is_temporary_file_name(std::string_view name) {
  const size_t least = 1 + 1 + TEMPORARY_MARK.size() + TEMPORARY_SUFFIX;
  if (name.size() < least || name.front() != '.') return false;
  const size_t mark = name.size() - TEMPORARY_SUFFIX - TEMPORARY_MARK.size();
  if (name.substr(mark, TEMPORARY_MARK.size()) != TEMPORARY_MARK) return false;
  for (char ch : name.substr(name.size() - TEMPORARY_SUFFIX)) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) return false;
  }
  return true;
}

void remove_stale_temporary_files(const fs::path& folder, std::chrono::seconds age) {
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  const auto now = fs::file_time_type::clock::now();
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (!is_temporary_file_name(it->path().filename().string())) continue;
    std::error_code e2;
    if (!it->is_regular_file(e2) || it->is_symlink(e2)) continue;
    const auto touched = fs::last_write_time(it->path(), e2);
    if (e2 || now - touched < age || being_written(it->path())) continue;
    fs::remove(it->path(), e2);
  }
}

shell::Result<void> write_file_atomically(const fs::path& target, std::span<const unsigned char> bytes) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  remove_stale_temporary_files(folder);
  std::string tmpl = (folder / ("." + target.filename().string() + std::string(TEMPORARY_MARK) + "XXXXXX")).string();
  const WritingMark mark(tmpl);
  const int fd = mark.fd();
  if (fd < 0) return shell::Failure{"cannot create a temporary file in " + folder.string() + ": " + std::strerror(errno)};

  auto fail = [&](const char* what) {
    const std::string message = std::string(what) + " " + target.string() + ": " + std::strerror(errno);
    close(fd);
    unlink(tmpl.c_str());
    return shell::Failure{message};
  };

  // Keep the permissions of the file being replaced; new files get the usual 0666 & ~umask.
  struct stat old_stat {};
  if (stat(target.c_str(), &old_stat) == 0) {
    fchmod(fd, old_stat.st_mode & 07777);
  } else {
    fchmod(fd, 0666 & ~PROCESS_UMASK);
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
    return shell::Failure{message};
  }
  if (rename(tmpl.c_str(), target.c_str()) != 0) {
    const std::string message = "cannot replace " + target.string() + ": " + std::strerror(errno);
    unlink(tmpl.c_str());
    return shell::Failure{message};
  }
  // Make the rename itself durable.
  const int dir_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (dir_fd >= 0) {
    fsync(dir_fd);
    close(dir_fd);
  }
  return {};
}

shell::Result<void> write_file_atomically(const fs::path& target, std::string_view text) {
  return write_file_atomically(
      target, std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

}  // namespace varnel
