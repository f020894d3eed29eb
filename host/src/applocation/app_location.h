#pragma once
// Whether the installed application can be replaced in place by the self-updater.

#include <optional>
#include <string>
#include <sys/types.h>

namespace varnel::applocation {

// Name prefix of the probe file written into the application bundle; the process id follows.
inline constexpr const char* UPDATE_PROBE_PREFIX = ".varnel-update-probe-";

struct AppLocationStatus {
  bool ok = true;
  std::optional<std::string> reason;  // "dmg", "translocated" or "not-writable"; nothing when ok
  std::string path;                   // the executable's path as text, "" when unknown
};

// Checks the running executable; never fails.
AppLocationStatus check_app_location();

// The rules for a given executable path (nothing when it is unknown) and process id.
AppLocationStatus check_app_location_at(const std::optional<std::string>& executable_path, pid_t pid);

// The JSON record with its keys in the page's order: ok, reason, path.
std::string app_location_json(const AppLocationStatus& status);

}  // namespace varnel::applocation
