/*
 * Turns the minisign key id into text and uses it in the start-up check. check_context tests the
 * windows first, then the updater key, and returns the first fault it meets, taking an empty id as
 * the sign of a malformed key.
 */
#include "app_context.h"

#include <cstdint>
#include <cstdio>

#include "shell/capabilities/minisign.h"

namespace varnel {

std::string minisign_key_id(std::string_view base64_key_file) {
  const auto key = shell::parse_update_public_key(base64_key_file);
  if (!key) return "";
  // The id is stored least significant byte first.
  std::uint64_t id = 0;
  // Going from the last byte to the first puts the last one on top: stored 01 02 03 gives
  // 0x030201.
  for (auto byte = key.value().key_id.rbegin(); byte != key.value().key_id.rend(); ++byte) id = (id << 8) | *byte;
  // Sixteen digits and the terminating null.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(id));
  return hex;
}

shell::Result<void> check_context(const AppContext& context) {
  if (context.config.windows.empty()) return shell::Failure{"no window is configured"};
  for (const MainWindowConfig& window : context.config.windows) {
    std::string path = "/" + std::string(window.page);
    if (context.assets.find(path) == nullptr) {
      return shell::Failure{"the page \"" + std::string(window.page) + "\" of window \"" +
                            std::string(window.label) + "\" is missing from the asset table"};
    }
  }
  if (minisign_key_id(context.config.updater.public_key).empty()) {
    return shell::Failure{"the updater public key is not a minisign public key"};
  }
  return {};
}

}  // namespace varnel
