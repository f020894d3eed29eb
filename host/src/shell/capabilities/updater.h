#pragma once
// The self-updater's work without the page: the manifest, downloads over HTTPS, the signature
// check and the installation beside the running application.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shell/result.h"

namespace varnel::shell {

// The manifest's platform entry for this build.
inline constexpr std::string_view UPDATER_PLATFORM = "linux-x86_64";

struct UpdateManifest {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::string url;
  std::string signature;  // base64 of a minisign signature file
};

struct UpdaterSettings {
  std::vector<std::string> endpoints;
  std::string public_key;  // base64 of a minisign public-key file
  std::string current_version;
  std::filesystem::path install_dir;  // the folder that holds the installed application
  std::string executable_name;        // the program inside it that is started again
  std::optional<std::string> ca_file;  // extra trusted certificate (tests)
};

// Parses the manifest text; the failure says what is missing or malformed.
Result<UpdateManifest> parse_update_manifest(std::string_view text);

// True when `candidate` is a later version than `current` (dotted numbers, "v" prefix allowed).
bool version_is_newer(std::string_view candidate, std::string_view current);

// chunk(received, content_length or 0 when unknown) is called for every piece received.
using ProgressFn = std::function<void(size_t chunk, uint64_t content_length)>;
// The body of `url`, fetched over HTTPS only.
Result<std::vector<unsigned char>> https_get(const std::string& url, const std::optional<std::string>& ca_file,
                                            const ProgressFn& progress = {});

// Asks the endpoints in turn; the first valid manifest decides: the update when its version is
// newer than the running one, else nothing. Fails with the last error when no endpoint answers.
Result<std::optional<UpdateManifest>> check_for_update(const UpdaterSettings& settings);

// Verifies the archive against the configured key, unpacks it next to the installed application
// and swaps it in. Nothing is changed unless the signature is good and the archive unpacks whole.
Result<void> install_update(const UpdaterSettings& settings, const UpdateManifest& update,
                            std::span<const unsigned char> archive);

}  // namespace varnel::shell
