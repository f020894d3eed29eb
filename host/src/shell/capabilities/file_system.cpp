// File-system capability: every path argument is checked against the scope first, for what the
// command does with it; writes go through a temporary file in the same folder, so a failed write
// leaves the old file whole. Reading and writing file contents runs on the file queue, in the
// order of the calls; the scope is checked on the main thread before.

#include <sys/stat.h>
#include <unistd.h>

#include "shell/answer_later.h"
#include "shell/application.h"
#include "shell/atomic_file.h"
#include "shell/base64.h"
#include "shell/bridge_limits.h"
#include "shell/capabilities/command_support.h"
#include "shell/capabilities/services.h"
#include "shell/file_parts.h"
#include "shell/file_read.h"
#include "shell/scoped_remove.h"
#include "shell/webview_storage.h"

namespace varnel::shell::caps {
namespace fs = std::filesystem;
namespace {

using Handler = std::function<void(Invocation&, const fs::path&)>;

// Reads `path`, checks it against the scope for `access` and runs `body` with the resolved path.
CapabilityCommand scoped(std::shared_ptr<Services> services, FsAccess access, Handler body) {
  return [services, access, body = std::move(body)](const CallContext&, Invocation& invocation) {
    const auto path = string_arg(invocation, "path");
    if (!path) return;
    const auto resolved = scope_of(*services).check(*path, access);
    if (!resolved) {
      invocation.reject("path not allowed: " + *path);
      return;
    }
    body(invocation, *resolved);
  };
}

// Takes a string argument out of the call without copying it (file contents can be large).
std::optional<std::string> take_string_arg(Invocation& invocation, std::string_view name) {
  const auto it = invocation.args.is_object() ? invocation.args.find(name) : invocation.args.end();
  if (it == invocation.args.end() || !it->is_string()) return string_arg(invocation, name);
  return std::move(it->get_ref<std::string&>());
}

Result<std::string> written(const Result<void>& write) {
  if (!write) return Failure{write.error()};
  return std::string("null");
}

nlohmann::json time_ms(const struct timespec& t) {
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec / 1000000);
}

// Writes killed mid-way in an earlier run left their temporary files in the data folder; the
// web view's own storage is not ours to sweep.
void remove_stale_temporary_files_below(const fs::path& root, const fs::path& skip) {
  remove_stale_temporary_files(root);
  std::error_code ec;
  fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec);
  for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code e2;
    if (it->is_symlink(e2) || !it->is_directory(e2)) continue;
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    remove_stale_temporary_files(it->path());
  }
}

// A whole number argument from 0 to `max`, or nothing when the call was rejected for it.
std::optional<std::uint64_t> count_arg(Invocation& invocation, std::string_view name, std::uint64_t max) {
  const auto number = number_arg(invocation, name);
  if (!number) return std::nullopt;
  const bool whole = *number >= 0 && *number <= static_cast<double>(max) &&
                     *number == static_cast<double>(static_cast<std::uint64_t>(*number));
  if (!whole) {
    reject_invalid(invocation, name, "expected a whole number from 0 to " + std::to_string(max));
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(*number);
}

// fs.write_file with the contents as a request body: the whole file, or one part of it when the
// call names the write it belongs to ("write", "offset", "total"); the file is written, whole,
// with the last part.
void write_from_body(Services& services, Invocation& inv, const fs::path& p,
                     std::function<Result<std::string>()> body) {
  bool ok = false;
  const auto write = optional_string_arg(inv, "write", &ok);
  if (!ok) return;
  if (!write) {
    return answer_later(file_queue_of(services), inv, [p, body = std::move(body)]() -> Result<std::string> {
      const auto bytes = body();
      if (!bytes) return Failure{bytes.error()};
      return written(write_file_atomically(p, std::string_view(bytes.value())));
    });
  }
  const auto total = count_arg(inv, "total", MAX_CONTENT_BYTES);
  if (!total) return;
  const auto offset = count_arg(inv, "offset", *total);
  if (!offset) return;
  FilePart part{*write, p, *offset, *total};
  answer_later(file_queue_of(services), inv,
               [parts = services.file_parts, part = std::move(part), body = std::move(body)]() -> Result<std::string> {
                 auto bytes = body();
                 if (!bytes) return Failure{bytes.error()};
                 auto whole = parts->add(part, std::move(bytes).value());
                 if (!whole) return Failure{whole.error()};
                 if (!whole.value()) return std::string("null");
                 return written(write_file_atomically(part.path, std::string_view(*whole.value())));
               });
}

}  // namespace

void add_file_system_commands(Capability& capability, std::shared_ptr<Services> services) {
  capability.init = [](Application& app) -> Result<void> {
    const std::string_view identifier = app.context().config.identifier;
    remove_stale_temporary_files_below(app_data_dir(identifier), webview_data_dir(identifier));
    return {};
  };
  add_command(capability, "fs.exists", scoped(services, FsAccess::Look, [](Invocation& inv, const fs::path& p) {
                std::error_code ec;
                inv.resolve(fs::exists(fs::symlink_status(p, ec)));
              }));

  add_command(capability, "fs.mkdir", scoped(services, FsAccess::Create, [](Invocation& inv, const fs::path& p) {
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
  add_command(capability, "fs.read_dir", scoped(services, FsAccess::Look, [services](Invocation& inv, const fs::path& p) {
                auto listed = list_folder(p);
                if (!listed) return inv.reject(listed.error());
                nlohmann::json entries = nlohmann::json::array();
                for (const FolderEntry& e : listed.value()) {
                  if (!scope_of(*services).check_entry((p / e.name).string(), FsAccess::Look)) continue;
                  entries.push_back({{"name", valid_utf8(e.name)},
                                     {"isDirectory", e.is_directory},
                                     {"isFile", e.is_file},
                                     {"isSymlink", e.is_symlink}});
                }
                inv.resolve(entries);
              }));

  // Bytes travel as base64 text, which the page turns back into a Uint8Array, or as they are
  // when the call came as a request of its own.
  add_command(capability, "fs.read_file", scoped(services, FsAccess::Read, [services](Invocation& inv, const fs::path& p) {
                const bool raw = static_cast<bool>(inv.resolve_bytes);
                answer_later(file_queue_of(*services), inv, [p, raw]() -> Result<std::string> {
                  auto data = read_regular_file(p);
                  if (!data) return Failure{data.error()};
                  if (raw) return std::move(data).value();
                  const auto& bytes = data.value();
                  // Base64 needs no escaping inside a JSON string.
                  return "\"" +
                         base64_encode(std::span<const unsigned char>(
                             reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size())) +
                         "\"";
                });
              }));

  add_command(capability, "fs.read_text_file", scoped(services, FsAccess::Read, [services](Invocation& inv, const fs::path& p) {
                answer_later(file_queue_of(*services), inv, [p]() -> Result<std::string> {
                  auto data = read_regular_file(p);
                  if (!data) return Failure{data.error()};
                  return json_text(valid_utf8(data.value()));
                });
              }));

  add_command(capability, "fs.write_file", scoped(services, FsAccess::Write, [services](Invocation& inv, const fs::path& p) {
                if (auto body = std::move(inv.read_body)) {
                  inv.read_body = nullptr;
                  return write_from_body(*services, inv, p, std::move(body));
                }
                auto data = take_string_arg(inv, "data");
                if (!data) return;
                answer_later(file_queue_of(*services), inv, [p, data = std::move(*data)]() -> Result<std::string> {
                  const auto bytes = base64_decode(data);
                  if (!bytes) return Failure{"invalid args `data` for command `fs.write_file`: expected base64 text"};
                  return written(write_file_atomically(p, std::string_view(*bytes)));
                });
              }));

  add_command(capability, "fs.write_text_file", scoped(services, FsAccess::Write, [services](Invocation& inv, const fs::path& p) {
                auto text = take_string_arg(inv, "text");
                if (!text) return;
                answer_later(file_queue_of(*services), inv, [p, text = std::move(*text)]() -> Result<std::string> {
                  return written(write_file_atomically(p, std::string_view(text)));
                });
              }));

  // The scope is checked inside: a folder's contents are checked entry by entry.
  add_command(capability, "fs.remove", [services](const CallContext&, Invocation& inv) {
    const auto path = string_arg(inv, "path");
    if (!path) return;
    const auto recursive = optional_bool_arg(inv, "recursive", false);
    if (!recursive) return;
    if (const auto removed = remove_in_scope(scope_of(*services), *path, *recursive); !removed)
      return inv.reject(removed.error());
    inv.resolve(nullptr);
  });

  add_command(capability, "fs.stat", scoped(services, FsAccess::Look, [](Invocation& inv, const fs::path& p) {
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
