/*
 * Finds the running executable through /proc/self/exe and puts its path through a chain of rules
 * that stops at the first refusal: two tests on the path's text, then a trial write in the
 * enclosing bundle. The text tests come first, so a path they refuse is never written to. An
 * unknown path, or one outside a bundle, counts as ok. The outcome is a plain status record, which
 * a separate step turns into JSON.
 */
#include "applocation/app_location.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "auth/utf8_text.h"

namespace varnel::applocation {

namespace {

namespace fs = std::filesystem;

// The nearest folder named "<something>.app", from the path itself upward to the root.
std::optional<fs::path> find_bundle(const fs::path& executable) {
  fs::path current = executable;
  // From "/opt/Varnel.app/Contents/MacOS/varnel" three steps up reach "/opt/Varnel.app". A
  // relative path ends as an empty one; an absolute path ends at the root, which is its own
  // parent.
  while (!current.empty()) {
    if (current.extension() == ".app") return current;
    fs::path parent = current.parent_path();
    if (parent == current) break;
    current = std::move(parent);
  }
  return std::nullopt;
}

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      // A signal that arrived before any byte was written; the same bytes are tried again.
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Writes the probe and removes it again; false when the folder cannot take it.
bool bundle_is_writable(const fs::path& bundle, pid_t pid) {
  const fs::path probe = bundle / (std::string(UPDATE_PROBE_PREFIX) + std::to_string(pid));
  // A link planted under the probe's name must not redirect the write.
  const int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = write_all(fd, "probe", 5);
  // Some file systems report a failed write only on close, so its result counts too.
  const bool closed = close(fd) == 0;
  unlink(probe.c_str());  // a failure to remove is ignored
  return written && closed;
}

}  // namespace

AppLocationStatus check_app_location_at(const std::optional<std::string>& executable_path, pid_t pid) {
  if (!executable_path || executable_path->empty()) return {true, std::nullopt, ""};

  const std::string text = utf8_lossy(*executable_path);
  if (text.rfind("/Volumes/", 0) == 0) return {false, "dmg", text};
  if (text.find("/AppTranslocation/") != std::string::npos) return {false, "translocated", text};

  // The search uses the original bytes, not the repaired text, because the probe must reach the
  // folder under its real name.
  const std::optional<fs::path> bundle = find_bundle(fs::path(*executable_path));
  if (!bundle) return {true, std::nullopt, text};
  if (!bundle_is_writable(*bundle, pid)) return {false, "not-writable", text};
  return {true, std::nullopt, text};
}

AppLocationStatus check_app_location() {
  std::error_code error;
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) return check_app_location_at(std::nullopt, getpid());
  return check_app_location_at(executable.string(), getpid());
}

std::string app_location_json(const AppLocationStatus& status) {
  nlohmann::ordered_json record;
  record["ok"] = status.ok;
  record["reason"] = status.reason ? nlohmann::ordered_json(*status.reason) : nullptr;
  record["path"] = status.path;
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace varnel::applocation
