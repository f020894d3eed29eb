/*
 * Finds, downloads and installs a new version of the application. check_for_update fetches a
 * manifest with https_get, parses it and compares versions; install_update takes the downloaded
 * archive, checks its signature, unpacks it into a sibling folder and swaps that folder with the
 * installed one by renaming. The functions keep no state between calls apart from the one-time
 * libcurl initialisation, and they block until done. Errors travel back as Failure values with a
 * readable reason.
 */
#include "shell/capabilities/updater.h"

#include <archive.h>
#include <archive_entry.h>
#include <curl/curl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "shell/capabilities/minisign.h"

namespace varnel::shell {
namespace fs = std::filesystem;
namespace {

constexpr long MAX_REDIRECTS = 5;
// 2 GiB. The same limit is given to libcurl and enforced again in on_data.
constexpr curl_off_t MAX_DOWNLOAD_BYTES = 2LL * 1024 * 1024 * 1024;

// Turns a version into numbers that compare element by element. "v1.2-beta" gives {1, 2, 0, 0} and
// "1.2.0" gives {1, 2, 0, 1}, so the release is the later one. An empty result means that the text
// is not a version.
std::vector<long> version_parts(std::string_view v) {
  if (!v.empty() && (v.front() == 'v' || v.front() == 'V')) v.remove_prefix(1);
  // Everything from the first "-" or "+" on is dropped and only "-" marks a pre-release.
  // "1.2.0-beta.1" and "1.2.0-beta.2" therefore compare as equal, and "1.2.0+5" equals "1.2.0".
  const auto cut = v.find_first_of("-+");
  const bool prerelease = cut != std::string_view::npos && v[cut] == '-';
  v = v.substr(0, cut);
  std::vector<long> parts;
  while (true) {
    long n = 0;
    const auto dot = v.find('.');
    const auto piece = v.substr(0, dot);
    // The number must fill the whole piece between the dots: "1..2", "1.x" and "1.2a" are all
    // refused here.
    if (piece.empty() || std::from_chars(piece.data(), piece.data() + piece.size(), n).ptr != piece.data() + piece.size())
      return {};
    parts.push_back(n);
    if (dot == std::string_view::npos) break;
    v.remove_prefix(dot + 1);
  }
  while (parts.size() < 3) parts.push_back(0);
  // A pre-release sorts before its release.
  parts.push_back(prerelease ? 0 : 1);
  return parts;
}

// What on_data needs during one transfer. It owns nothing; the pointers refer to locals and the
// handle of https_get, which outlive the transfer.
struct Transfer {
  std::vector<unsigned char>* body;
  const ProgressFn* progress;
  CURL* curl;
};

// libcurl calls this for each piece of the body. Returning a number other than the bytes offered
// makes it abort the transfer.
size_t on_data(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  // Counts what has really arrived, so the limit also holds when the server announces no length.
  if (t->body->size() + n > static_cast<size_t>(MAX_DOWNLOAD_BYTES)) return 0;
  t->body->insert(t->body->end(), data, data + n);
  if (t->progress && *t->progress) {
    // libcurl reports -1 for an unknown length, which is passed on to the progress function as 0.
    curl_off_t length = -1;
    curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    (*t->progress)(n, length > 0 ? static_cast<uint64_t>(length) : 0);
  }
  return n;
}

// For "/opt/app" and process 1234, `what` = "update" gives ".app.update-1234". The caller places
// it in the same parent folder as `dir`.
std::string staging_name(const fs::path& dir, const char* what) {
  return "." + dir.filename().string() + "." + what + "-" + std::to_string(getpid());
}

// Entry names must stay below the folder they are unpacked into.
bool stays_inside(const fs::path& name) {
  if (name.empty() || name.is_absolute()) return false;
  // Looks at whole components: "a/../b" is refused although it would end up inside, while "a..b"
  // is allowed.
  for (const auto& part : name) {
    if (part == "..") return false;
  }
  return true;
}

// Extracts the archive from memory into `into`. The first error ends the work and both handles are
// freed on the common path at the end. Files already written stay behind, so the caller removes
// the folder on failure.
Result<void> unpack(std::span<const unsigned char> bytes, const fs::path& into) {
  archive* in = archive_read_new();
  archive_read_support_format_all(in);
  archive_read_support_filter_all(in);
  archive* out = archive_write_disk_new();
  // libarchive additionally refuses to write through symbolic links and rejects ".." in paths,
  // since a link unpacked earlier could redirect a harmless-looking name.
  archive_write_disk_set_options(out, ARCHIVE_EXTRACT_TIME | ARCHIVE_EXTRACT_PERM | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                          ARCHIVE_EXTRACT_SECURE_NODOTDOT);
  archive_write_disk_set_standard_lookup(out);
  std::optional<std::string> error;
  size_t entries = 0;
  if (archive_read_open_memory(in, bytes.data(), bytes.size()) != ARCHIVE_OK) {
    error = std::string("the update archive cannot be read: ") + archive_error_string(in);
  }
  while (!error) {
    archive_entry* entry = nullptr;
    const int rc = archive_read_next_header(in, &entry);
    if (rc == ARCHIVE_EOF) break;
    // A mere warning from libarchive also counts as damage, since only ARCHIVE_OK is accepted.
    if (rc != ARCHIVE_OK) {
      error = std::string("the update archive is damaged: ") + archive_error_string(in);
      break;
    }
    const fs::path name = archive_entry_pathname(entry) ? archive_entry_pathname(entry) : "";
    const char* hard_name = archive_entry_hardlink(entry);
    // A hard link's target is checked like the entry's own name, because it too names a file on
    // disk.
    if (!stays_inside(name) || (hard_name && !stays_inside(hard_name))) {
      error = "the update archive names a path outside its folder: " + name.string();
      break;
    }
    // Entry names are relative and would otherwise land in the process's working directory. The
    // same goes for the hard-link target rewritten below.
    archive_entry_set_pathname(entry, (into / name).c_str());
    if (const char* hard = archive_entry_hardlink(entry)) archive_entry_set_hardlink(entry, (into / hard).c_str());
    if (archive_write_header(out, entry) != ARCHIVE_OK) {
      error = std::string("cannot unpack ") + name.string() + ": " + archive_error_string(out);
      break;
    }
    const void* buf;
    size_t size;
    la_int64_t offset;
    int r;
    // Ends with ARCHIVE_EOF after the entry's last block; another code means that reading failed.
    while ((r = archive_read_data_block(in, &buf, &size, &offset)) == ARCHIVE_OK) {
      if (archive_write_data_block(out, buf, size, offset) != ARCHIVE_OK) {
        error = std::string("cannot unpack ") + name.string() + ": " + archive_error_string(out);
        break;
      }
    }
    // After a write error `r` is still ARCHIVE_OK, so without the `!error` test this message would
    // replace the real reason.
    if (!error && r != ARCHIVE_EOF) error = std::string("the update archive is damaged: ") + archive_error_string(in);
    if (!error && archive_write_finish_entry(out) != ARCHIVE_OK)
      error = std::string("cannot unpack ") + name.string() + ": " + archive_error_string(out);
    ++entries;
  }
  if (!error && entries == 0) error = "the update archive is empty";
  archive_read_free(in);
  // Freeing the writer also closes it, which is when libarchive applies postponed folder times and
  // permissions.
  archive_write_free(out);
  if (error) return Failure{*error};
  return {};
}

}  // namespace

// Accepts two layouts: `url` and `signature` at the top level, or inside the entry of `platforms`
// for this platform. `version`, `notes` and `pub_date` are read from the top level in both.
Result<UpdateManifest> parse_update_manifest(std::string_view text) {
  // The `false` turns parse exceptions off; malformed text yields a discarded value, tested below.
  const auto doc = nlohmann::json::parse(text, nullptr, false);
  auto fail = [](std::string why) -> Result<UpdateManifest> {
    return Failure{"the update manifest is invalid: " + why};
  };
  if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
  UpdateManifest m;
  // `doc` is const, and `[]` with a missing key is undefined there, so `contains` must come first.
  // The later fields follow the same order.
  if (!doc.contains("version") || !doc["version"].is_string()) return fail("`version` is missing");
  m.version = doc["version"].get<std::string>();
  if (version_parts(m.version).empty()) return fail("`version` is not a version number");
  // Optional texts of another type are ignored and do not fail the manifest.
  if (doc.contains("notes") && doc["notes"].is_string()) m.notes = doc["notes"].get<std::string>();
  if (doc.contains("pub_date") && doc["pub_date"].is_string()) m.pub_date = doc["pub_date"].get<std::string>();
  const nlohmann::json* entry = nullptr;
  if (doc.contains("platforms")) {
    if (!doc["platforms"].is_object()) return fail("`platforms` is not an object");
    const auto it = doc["platforms"].find(std::string(UPDATER_PLATFORM));
    if (it == doc["platforms"].end() || !it->is_object())
      return fail("no entry for the platform " + std::string(UPDATER_PLATFORM));
    entry = &*it;
  } else {
    entry = &doc;
  }
  if (!entry->contains("url") || !(*entry)["url"].is_string()) return fail("`url` is missing");
  m.url = (*entry)["url"].get<std::string>();
  // A manifest without a signature still parses; the field stays empty and goes to the signature
  // check at installation.
  if (entry->contains("signature") && (*entry)["signature"].is_string())
    m.signature = (*entry)["signature"].get<std::string>();
  return m;
}

// Compares numbers, not text: "1.10.0" is newer than "1.9.0" because 10 > 9. When either version
// cannot be parsed the answer is false, so no update is offered.
bool version_is_newer(std::string_view candidate, std::string_view current) {
  const auto a = version_parts(candidate);
  const auto b = version_parts(current);
  if (a.empty() || b.empty()) return false;
  return a > b;
}

Result<std::vector<unsigned char>> https_get(const std::string& url, const std::optional<std::string>& ca_file,
                                            const ProgressFn& progress) {
  if (!url.starts_with("https://")) return Failure{"refusing to download over an insecure connection: " + url};
  // Initialised once for the whole process; a static local is set up by one thread while others
  // wait. A failed initialisation is remembered too, and later calls fail at once.
  static const bool curl_ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  CURL* curl = curl_ready ? curl_easy_init() : nullptr;
  if (!curl) return Failure{"the network library could not be initialised"};
  std::vector<unsigned char> body;
  Transfer transfer{&body, &progress, curl};
  char error_text[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
  // A redirect may not leave HTTPS either; the prefix test above sees only the first address.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, MAX_REDIRECTS);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, MAX_DOWNLOAD_BYTES);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
  // Gives up when less than one byte per second arrives for 60 seconds. There is no limit on the
  // total time, so a slow but steady download can finish.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  // Keeps libcurl from using signals for timeouts, which matters because transfers run on helper
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "varnel-desktop-updater");
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_data);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  if (ca_file) curl_easy_setopt(curl, CURLOPT_CAINFO, ca_file->c_str());
  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  // Has to be read before the cleanup, which frees the handle.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  if (rc != CURLE_OK) {
    // libcurl does not fill the buffer for every error, so the general text of the code stands in.
    return Failure{"download of " + url + " failed: " + (error_text[0] ? error_text : curl_easy_strerror(rc))};
  }
  // libcurl counts a completed 404 as success, so the status is tested separately. The progress
  // function may already have been called for the error page's body.
  if (status < 200 || status >= 300) {
    return Failure{"download of " + url + " failed with HTTP status " + std::to_string(status)};
  }
  return body;
}

Result<std::optional<UpdateManifest>> check_for_update(const UpdaterSettings& settings) {
  if (settings.endpoints.empty()) return Failure{"no update endpoint is configured"};
  std::string last_error;
  // An endpoint is skipped when its download or its manifest fails. One that offers no newer
  // version still ends the search, and later endpoints are not asked.
  for (const auto& endpoint : settings.endpoints) {
    const auto got = https_get(endpoint, settings.ca_file);
    if (!got) {
      last_error = got.error();
      continue;
    }
    const auto& body = got.value();
    auto manifest = parse_update_manifest(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    if (!manifest) {
      last_error = manifest.error();
      continue;
    }
    std::optional<UpdateManifest> update;
    if (version_is_newer(manifest.value().version, settings.current_version)) update = std::move(manifest).value();
    return update;
  }
  // Set by now: the list is not empty and each failed round stored its reason.
  return Failure{last_error};
}

Result<void> install_update(const UpdaterSettings& settings, const UpdateManifest& update,
                            std::span<const unsigned char> archive) {
  auto refused = [](const std::string& why) -> Result<void> { return Failure{"the update was not installed: " + why}; };
  // Comes before any change on disk and before libarchive sees a byte of the download.
  if (auto verified = verify_update_signature(settings.public_key, update.signature, archive); !verified) {
    return refused(verified.error());
  }
  const fs::path target = settings.install_dir.lexically_normal();
  // The swap needs a named folder inside a parent; the root folder has neither a sibling nor a
  // name to take over.
  if (target.empty() || !target.has_parent_path() || target == target.root_path())
    return refused("no installation folder");
  const fs::path parent = target.parent_path();
  // A sibling of the target normally lies on the same file system, which rename requires; the swap
  // then copies no files.
  const fs::path staging = parent / staging_name(target, "update");
  const fs::path old = parent / staging_name(target, "old");
  std::error_code ec;
  // Clears leftovers of an earlier attempt. The names can recur within one process and even after
  // a relaunch, since execv keeps the process id.
  fs::remove_all(staging, ec);
  fs::remove_all(old, ec);
  if (!fs::create_directory(staging, ec)) {
    return refused("cannot create " + staging.string() + ": " + ec.message());
  }
  if (auto unpacked = unpack(archive, staging); !unpacked) {
    fs::remove_all(staging, ec);
    return refused(unpacked.error());
  }
  const fs::path program = staging / settings.executable_name;
  // Tested while the old installation is still untouched. The execute permission comes from the
  // archive's entry.
  if (!fs::is_regular_file(program) || access(program.c_str(), X_OK) != 0) {
    fs::remove_all(staging, ec);
    return refused("the archive holds no program " + settings.executable_name);
  }
  // Swap: the old installation steps aside, the new one takes its name; on failure it comes back.
  if (fs::exists(target)) {
    fs::rename(target, old, ec);
    if (ec) {
      // Copied first, because the remove_all below overwrites `ec`.
      const std::string why = ec.message();
      fs::remove_all(staging, ec);
      return refused("cannot move the installed application: " + why);
    }
  }
  fs::rename(staging, target, ec);
  if (ec) {
    const std::string why = ec.message();
    std::error_code ignore;
    // `old` exists only if there was an installation to move aside. The separate error code keeps
    // the clean-up from disturbing the reported reason.
    if (fs::exists(old)) fs::rename(old, target, ignore);
    fs::remove_all(staging, ignore);
    return refused("cannot put the new version in place: " + why);
  }
  // The new version is already in place, so a failure to delete the old one does not fail the
  // update.
  fs::remove_all(old, ec);
  return {};
}

}  // namespace varnel::shell
