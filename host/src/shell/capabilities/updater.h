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

// Parses the manifest text; the error says what is missing or malformed.
std::optional<UpdateManifest> parse_update_manifest(std::string_view text, std::string* error);

// True when `candidate` is a later version than `current` (dotted numbers, "v" prefix allowed).
bool version_is_newer(std::string_view candidate, std::string_view current);

struct Download {
  std::vector<unsigned char> body;
  std::optional<std::string> error;
};
// chunk(received, content_length or 0 when unknown) is called for every piece received.
using ProgressFn = std::function<void(size_t chunk, uint64_t content_length)>;
Download https_get(const std::string& url, const std::optional<std::string>& ca_file, const ProgressFn& progress = {});

struct CheckOutcome {
  std::optional<UpdateManifest> update;  // nothing when no newer version is published
  std::optional<std::string> error;
};
CheckOutcome check_for_update(const UpdaterSettings& settings);

// Verifies the archive against the configured key, unpacks it next to the installed application
// and swaps it in. Nothing is changed unless the signature is good and the archive unpacks whole.
std::optional<std::string> install_update(const UpdaterSettings& settings, const UpdateManifest& update,
                                          std::span<const unsigned char> archive);

}  // namespace varnel::shell
