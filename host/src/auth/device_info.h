#pragma once
// Which computer and system the application runs on, and which version it is.

#include <string>
#include <string_view>

namespace varnel::auth {

inline constexpr const char* APP_VERSION = "4.1.6";

struct DeviceInfo {
  std::string device_name;
  std::string os_name;
  std::string app_version;
};

// Measures anew on every call; never fails.
DeviceInfo get_device_info();

// The JSON record with its keys in the page's order: deviceName, osName, appVersion.
std::string device_info_json(const DeviceInfo& info);

// The host name as text; "unknown" when it could not be read.
std::string device_name_from(bool read_ok, std::string_view raw_name);

// The value of one field of an os-release file, unquoted; empty when absent.
std::string os_release_field(std::string_view os_release, std::string_view field);

// One line naming the system and its version, e.g. "Debian GNU/Linux 12 (bookworm) (Linux 6.1.0)".
std::string os_name_from(std::string_view os_release, std::string_view kernel_name, std::string_view kernel_release);

}  // namespace varnel::auth
