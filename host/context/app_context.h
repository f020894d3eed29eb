#pragma once
// Everything the shell needs to run the application, built once at start-up.

#include <optional>
#include <string>
#include <string_view>

#include "embedded_assets.h"
#include "host_config.h"
#include "shell/result.h"

namespace varnel {

struct AppContext {
  const HostConfig& config;
  const PackageIdentity& package;
  const AssetTable& assets;
};

// Checks the compiled-in context before the application is built on it:
// every window's page is in the asset table and the updater key is a minisign public key.
// Fails with what is wrong.
shell::Result<void> check_context(const AppContext& context);

// The minisign key id (16 upper-case hex digits) of a base64 public-key file, or "" when malformed.
std::string minisign_key_id(std::string_view base64_key_file);

}  // namespace varnel
