// File-system capability: every path argument is checked against the scope first; writes go
// through a temporary file in the same folder, so a failed write leaves the old file whole.

#include <chrono>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/atomic_file.h"
#include "shell/capabilities/command_support.h"
#include "shell/capabilities/minisign.h"
#include "shell/capabilities/services.h"

namespace varnel::shell::caps {
namespace fs = std::filesystem;
namespace {

using Handler = std::function<void(Invocation&, const fs::path&)>;

// Reads `path`, checks it against the scope and runs `body` with the resolved path.
CapabilityCommand scoped(std::shared_ptr<Services> services, Handler body, bool follow_last = true) {
  return [services, body = std::move(body), follow_last](const CallContext&, Invocation& invocation) {
    const auto path = string_arg(invocation, "path");
    if (!path) return;
    FsScope& scope = scope_of(*services);
    const auto resolved = follow_last ? scope.check(*path) : scope.check_entry(*path);
    if (!resolved) {
      invocation.reject("path not allowed: " + *path);
      return;
    }
    body(invocation, *resolved);
  };
}

std::optional<std::string> read_whole(const fs::path& path, std::string* out) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return "cannot read " + path.string() + ": it is a folder";
  std::ifstream in(path, std::ios::binary);
  if (!in) return "cannot read " + path.string() + ": " + std::strerror(errno);
  std::ostringstream s;
  s << in.rdbuf();
  if (in.bad()) return "cannot read " + path.string();
  *out = std::move(s).str();
  return std::nullopt;
}

nlohmann::json time_ms(const struct timespec& t) {
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec / 1000000);
}

}  // namespace

void add_file_system_commands(Capability& capability, std::shared_ptr<Services> services) {
  add_command(capability, "fs.exists", scoped(services, [](Invocation& inv, const fs::path& p) {
                std::error_code ec;
                inv.resolve(fs::exists(fs::symlink_status(p, ec)));
              }));

  add_command(capability, "fs.mkdir", scoped(services, [](Invocation& inv, const fs::path& p) {
                const auto recursive = optional_bool_arg(inv, "recursive", false);
                if (!recursive) return;
                std::error_code ec;
                if (*recursive) {
                  fs::create_directories(p, ec);
                  if (!ec && !fs::is_directory(p)) ec = std::make_error_code(std::errc::file_exists);
                } else if (!fs::create_directory(p, ec) && !ec) {
                  ec = std::make_error_code(std::errc::file_exists);
                }
                if (ec) return inv.reject("cannot make the folder " + p.string() + ": " + ec.message());
                inv.resolve(nullptr);
              }));

  // Lists what the scope lets the page reach; the host's own files stay out of sight.
  add_command(capability, "fs.read_dir", scoped(services, [services](Invocation& inv, const fs::path& p) {
                std::error_code ec;
                fs::directory_iterator it(p, ec);
                if (ec) return inv.reject("cannot read the folder " + p.string() + ": " + ec.message());
                nlohmann::json entries = nlohmann::json::array();
                for (; it != fs::directory_iterator(); it.increment(ec)) {
                  if (ec) break;
                  if (!scope_of(*services).check_entry(it->path().string())) continue;
                  std::error_code e2;
                  const bool link = it->is_symlink(e2);
                  entries.push_back({{"name", valid_utf8(it->path().filename().string())},
                                     {"isDirectory", it->is_directory(e2)},
                                     {"isFile", it->is_regular_file(e2)},
                                     {"isSymlink", link}});
                }
                if (ec) return inv.reject("cannot read the folder " + p.string() + ": " + ec.message());
                inv.resolve(entries);
              }));

  // Bytes travel as base64 text; the page turns them back into a Uint8Array.
  add_command(capability, "fs.read_file", scoped(services, [](Invocation& inv, const fs::path& p) {
                std::string data;
                if (auto error = read_whole(p, &data)) return inv.reject(*error);
                inv.resolve(shell::base64_encode(
                    std::span<const unsigned char>(reinterpret_cast<const unsigned char*>(data.data()), data.size())));
              }));

  add_command(capability, "fs.read_text_file", scoped(services, [](Invocation& inv, const fs::path& p) {
                std::string data;
                if (auto error = read_whole(p, &data)) return inv.reject(*error);
                inv.resolve(valid_utf8(data));
              }));

  add_command(capability, "fs.write_file", scoped(services, [](Invocation& inv, const fs::path& p) {
                const auto data = string_arg(inv, "data");
                if (!data) return;
                const auto bytes = shell::base64_decode(*data);
                if (!bytes) return reject_invalid(inv, "data", "expected base64 text");
                if (auto error = write_file_atomically(p, std::string_view(*bytes))) return inv.reject(*error);
                inv.resolve(nullptr);
              }));

  add_command(capability, "fs.write_text_file", scoped(services, [](Invocation& inv, const fs::path& p) {
                const auto text = string_arg(inv, "text");
                if (!text) return;
                if (auto error = write_file_atomically(p, std::string_view(*text))) return inv.reject(*error);
                inv.resolve(nullptr);
              }));

  add_command(capability, "fs.remove",
              scoped(
                  services,
                  [](Invocation& inv, const fs::path& p) {
                    const auto recursive = optional_bool_arg(inv, "recursive", false);
                    if (!recursive) return;
                    std::error_code ec;
                    const auto status = fs::symlink_status(p, ec);
                    if (!fs::exists(status)) return inv.reject("cannot remove " + p.string() + ": no such file or folder");
                    if (*recursive && fs::is_directory(status)) {
                      fs::remove_all(p, ec);
                    } else {
                      fs::remove(p, ec);
                    }
                    if (ec) return inv.reject("cannot remove " + p.string() + ": " + ec.message());
                    inv.resolve(nullptr);
                  },
                  /*follow_last=*/false));

  add_command(capability, "fs.stat", scoped(services, [](Invocation& inv, const fs::path& p) {
                struct stat st {};
                if (stat(p.c_str(), &st) != 0)
                  return inv.reject("cannot read the status of " + p.string() + ": " + std::strerror(errno));
                struct stat lst {};
                const bool link = lstat(p.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode);
                inv.resolve({{"isFile", S_ISREG(st.st_mode)},
                             {"isDirectory", S_ISDIR(st.st_mode)},
                             {"isSymlink", link},
                             {"size", static_cast<uint64_t>(st.st_size)},
                             {"mtime", time_ms(st.st_mtim)},
                             {"atime", time_ms(st.st_atim)},
                             {"birthtime", nullptr},
                             {"readonly", access(p.c_str(), W_OK) != 0}});
              }));
}

}  // namespace varnel::shell::caps
