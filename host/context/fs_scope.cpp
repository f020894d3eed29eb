/*
 * Decides whether a file-system command may touch a path. The path is first resolved, then inside
 * applies the refusals (the host's private folder, the protected storage) before the grants (the
 * two fixed roots, then the admitted entries). admit adds to the session list and, for remembered
 * choices, to the record, which goes to disk and is read back by the constructor. mutex_ guards
 * storage_, session_ and record_.
 */
#include "fs_scope.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "shell/atomic_file.h"

namespace varnel {
namespace fs = std::filesystem;
namespace {

constexpr std::array MESH_EXTENSIONS = {".stl", ".obj", ".gltf", ".glb"};
constexpr const char* RECORD_SCHEMA = "varnel.fs-scope-record";

// These names go into the record file and come back through kind_from, so both functions must
// change together; load_record skips an entry whose name kind_from does not know.
const char* kind_name(FsScope::Kind kind) {
  switch (kind) {
    case FsScope::Kind::File: return "file";
    case FsScope::Kind::Folder: return "folder";
    case FsScope::Kind::Dir: return "dir";
    case FsScope::Kind::Siblings: return "siblings";
  }
  return "file";
}

std::optional<FsScope::Kind> kind_from(const std::string& name) {
  if (name == "file") return FsScope::Kind::File;
  if (name == "folder") return FsScope::Kind::Folder;
  if (name == "dir") return FsScope::Kind::Dir;
  if (name == "siblings") return FsScope::Kind::Siblings;
  return std::nullopt;
}

bool looks_or_reads(FsAccess access) { return access == FsAccess::Look || access == FsAccess::Read; }
bool destroys(FsAccess access) { return access == FsAccess::Write || access == FsAccess::Remove; }

// symlink_status does not follow links, so a link to a regular file gives false, as does a missing
// file.
bool plain_file_at(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::symlink_status(path, ec));
}

bool entry_admits(const FsScope::Entry& entry, const fs::path& resolved, FsAccess access) {
  switch (entry.kind) {
    case FsScope::Kind::File: return resolved == entry.path;
    case FsScope::Kind::Folder: return path_within(resolved, entry.path);
    case FsScope::Kind::Dir: return resolved == entry.path && access == FsAccess::Look;
    case FsScope::Kind::Siblings:
      // Direct children only: with the folder /a, /a/b.mtl passes and /a/t/b.png does not, its
      // parent being /a/t. The inequality matters for the root folder, which is its own
      // parent_path.
      return looks_or_reads(access) && resolved.parent_path() == entry.path && resolved != entry.path &&
             plain_file_at(resolved);
  }
  return false;
}

}  // namespace

// Works on components, not text, so /data/app2 is not within /data/app. Nothing is normalised
// here, so callers pass resolved paths. An empty root contains nothing.
bool path_within(const fs::path& path, const fs::path& root) {
  if (root.empty()) return false;
  auto p = path.begin();
  for (auto r = root.begin(); r != root.end(); ++r, ++p) {
    if (r->empty()) continue;  // a trailing separator
    if (p == path.end() || *p != *r) return false;
  }
  return true;
}

std::optional<fs::path> FsScope::resolve(const std::string& path) {
  // A null byte would end the path early in a system call, so the path opened could differ from
  // the one checked.
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  std::error_code ec;
  fs::path absolute = fs::absolute(fs::path(path), ec);
  if (ec) return std::nullopt;
  // weakly_canonical lets the system resolve the existing prefix (links first, then ".."),
  // exactly as opening the path would, and only normalises the part that does not exist yet.
  fs::path resolved = fs::weakly_canonical(absolute, ec);
  if (ec) return std::nullopt;
  resolved = resolved.lexically_normal();
  // A trailing separator leaves an empty last component. Dropping it makes /a/b/ and /a/b compare
  // equal, while the root itself stays as it is.
  if (!resolved.empty() && resolved.filename().empty() && resolved != resolved.root_path()) {
    resolved = resolved.parent_path();
  }
  return resolved;
}

FsScope::FsScope(fs::path app_data_dir, fs::path documents_dir)
    : app_data_dir_(std::move(app_data_dir)),
      documents_scope_(std::move(documents_dir) / FS_SCOPE_DOCUMENTS_SUBFOLDER) {
  load_record();
}

fs::path FsScope::private_folder() const { return app_data_dir_ / FS_SCOPE_PRIVATE_FOLDER; }
fs::path FsScope::record_path() const { return private_folder() / FS_SCOPE_RECORD_FILE; }

// The folder is kept as given and resolved at each check, so it may be created or become a link
// later.
void FsScope::protect_storage(const fs::path& folder) {
  std::lock_guard lock(mutex_);
  storage_.push_back(folder);
}

bool FsScope::inside(const fs::path& resolved, FsAccess access) const {
  // The host's record: never reachable, and no folder holding it may be removed or replaced.
  if (!app_data_dir_.empty()) {
    if (auto host_own = resolve(private_folder().string())) {
      if (path_within(resolved, *host_own)) return false;
      if (destroys(access) && path_within(*host_own, resolved)) return false;
    }
  }
  std::vector<fs::path> storage;
  {
    // Copied so that the lock is not held while resolve goes to the file system.
    std::lock_guard lock(mutex_);
    storage = storage_;
  }
  for (const auto& folder : storage) {
    auto r = resolve(folder.string());
    if (!r) continue;
    // Create, Write and Remove are refused within the storage. For a folder above it only Write
    // and Remove are, since making a folder replaces nothing.
    if (!looks_or_reads(access) && path_within(resolved, *r)) return false;
    if (destroys(access) && path_within(*r, resolved)) return false;
  }
  // The fixed parts are resolved at every check: the folders may be created during the run.
  for (const auto& root : {app_data_dir_, documents_scope_}) {
    if (root.empty()) continue;
    if (auto r = resolve(root.string()); r && path_within(resolved, *r)) return true;
  }
  std::lock_guard lock(mutex_);
  return std::any_of(session_.begin(), session_.end(),
                     [&](const Entry& entry) { return entry_admits(entry, resolved, access); });
}

std::optional<fs::path> FsScope::check(const std::string& path, FsAccess access) const {
  auto resolved = resolve(path);
  if (!resolved || !inside(*resolved, access)) return std::nullopt;
  return resolved;
}

// Resolves only the parent and puts the last name back as written: for a link /d/l to /x/y the
// result is /d/l, so the scope is tested against where the link lies, not where it leads.
std::optional<fs::path> FsScope::check_entry(const std::string& path, FsAccess access) const {
  if (path.empty()) return std::nullopt;
  std::error_code ec;
  fs::path absolute = fs::absolute(fs::path(path), ec);
  if (ec) return std::nullopt;
  // Turns /d/l/ into /d/l, as the trailing separator would otherwise hide the name.
  if (absolute.filename().empty()) absolute = absolute.parent_path();
  const fs::path name = absolute.filename();
  // The root, "." and ".." give no entry name to keep, so the whole path is resolved instead.
  if (name.empty() || name == "." || name == "..") return check(path, access);
  auto parent = resolve(absolute.parent_path().string());
  if (!parent) return std::nullopt;
  const fs::path entry = *parent / name;
  if (!inside(entry, access)) return std::nullopt;
  return entry;
}

// A path that cannot be resolved is silently not admitted. The same path may be held under several
// kinds, since duplicates are judged by path and kind together.
void FsScope::admit(const fs::path& path, Kind kind, bool remember) {
  auto resolved = resolve(path.string());
  if (!resolved) return;
  {
    std::lock_guard lock(mutex_);
    const auto same = [&](const Entry& e) { return e.path == *resolved && e.kind == kind; };
    if (std::none_of(session_.begin(), session_.end(), same)) session_.push_back({*resolved, kind});
    if (!remember) return;
    // Taking the entry out and adding it again moves a repeated choice to the end, so the cut
    // below drops the paths chosen longest ago: at 501 entries the first one goes.
    record_.erase(std::remove_if(record_.begin(), record_.end(), same), record_.end());
    record_.push_back({*resolved, kind});
    if (record_.size() > FS_SCOPE_RECORD_LIMIT) {
      record_.erase(record_.begin(), record_.begin() + static_cast<long>(record_.size() - FS_SCOPE_RECORD_LIMIT));
    }
  }
  // Called after the block has released mutex_, because save_record locks it again and std::mutex
  // is not recursive.
  save_record();
}

void FsScope::admit_picked_file(const fs::path& path) {
  admit(path, Kind::File, true);
  if (path.has_parent_path()) admit(path.parent_path(), Kind::Dir, true);
  std::string ext = path.extension().string();
  // Lets PART.STL match ".stl". The unsigned char parameter keeps tolower from getting a negative
  // value, which is undefined.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (std::find(MESH_EXTENSIONS.begin(), MESH_EXTENSIONS.end(), ext) != MESH_EXTENSIONS.end() &&
      path.has_parent_path()) {
    // Not remembered, so this grant ends with the run, although the file itself is admitted again
    // at the next start.
    admit(path.parent_path(), Kind::Siblings, false);
  }
}

void FsScope::admit_picked_folder(const fs::path& path) { admit(path, Kind::Folder, true); }

std::vector<FsScope::Entry> FsScope::admitted() const {
  std::lock_guard lock(mutex_);
  return session_;
}

void FsScope::load_record() {
  std::ifstream in(record_path(), std::ios::binary);
  // No record yet, as on a first start, is not reported.
  if (!in) return;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed text gives a discarded value, which the next test
  // catches.
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || doc.value("schema", "") != RECORD_SCHEMA ||
      !doc.contains("entries") || !doc["entries"].is_array()) {
    std::cerr << "fs scope: ignoring unreadable record " << record_path() << "\n";
    return;
  }
  std::lock_guard lock(mutex_);
  for (const auto& item : doc["entries"]) {
    if (!item.is_object() || !item.contains("path") || !item["path"].is_string() || !item.contains("kind") ||
        !item["kind"].is_string())
      continue;
    const auto kind = kind_from(item["kind"].get<std::string>());
    const fs::path p = item["path"].get<std::string>();
    // A relative path would change its meaning with the working directory. A bad entry is skipped
    // alone and the others still load.
    if (!kind || !p.is_absolute()) continue;
    record_.push_back({p, *kind});
    session_.push_back({p, *kind});
  }
}

void FsScope::save_record() const {
  nlohmann::json entries = nlohmann::json::array();
  {
    std::lock_guard lock(mutex_);
    for (const auto& e : record_) entries.push_back({{"path", e.path.string()}, {"kind", kind_name(e.kind)}});
  }
  const nlohmann::json doc = {{"schema", RECORD_SCHEMA}, {"version", 1}, {"entries", entries}};
  std::error_code ec;
  fs::create_directories(private_folder(), ec);
  // A failed write is only logged: the paths stay admitted for this run but may be missing at the
  // next start.
  if (const auto written = write_file_atomically(record_path(), doc.dump(1)); !written) {
    std::cerr << "fs scope: cannot keep the record of chosen paths: " << written.error() << "\n";
  }
}

}  // namespace varnel
