/*
 * Collects the host name, the os-release file and the kernel's names from the system, then leaves
 * the wording to functions that work on text alone. A source that cannot be read is passed on as
 * empty text and ends as a shorter line or "unknown", so no failure reaches the caller. Names are
 * repaired to valid UTF-8 before they enter the record, which is written as JSON in a separate
 * step.
 */
#include "auth/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <climits>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "auth/utf8_text.h"

namespace varnel::auth {

namespace {

// `ok` tells only whether the file could be opened; an empty file still counts as read.
std::string read_file(const char* path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  if (!ok) return {};
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// os-release values follow shell quoting: "...", '...' or bare, with \ escaping in double quotes.
std::string unquote(std::string_view value) {
  value = trim_blanks(value);
  std::string out;
  char quote = 0;
  for (size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (quote == 0 && (c == '"' || c == '\'')) {
      quote = c;
    } else if (quote != 0 && c == quote) {
      quote = 0;
    } else if (c == '\\' && quote != '\'' && i + 1 < value.size()) {
      // Taking the next character here keeps an escaped quote from closing the text: "a\"b" in
      // double quotes gives a"b. A backslash at the very end has nothing to escape and is kept.
      out.push_back(value[++i]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

}  // namespace

std::string device_name_from(bool read_ok, std::string_view raw_name) {
  if (!read_ok || raw_name.empty()) return "unknown";
  return utf8_lossy(raw_name);
}

std::string os_release_field(std::string_view os_release, std::string_view field) {
  std::string found;
  size_t start = 0;
  // With `<=` a start equal to the size still gives one last, empty line; the step past it then
  // ends the loop. Empty input takes this path once.
  while (start <= os_release.size()) {
    size_t end = os_release.find('\n', start);
    if (end == std::string_view::npos) end = os_release.size();
    std::string_view line = trim_blanks(os_release.substr(start, end - start));
    // The strict size test makes the index of '=' valid, and the '=' itself keeps the field NAME
    // from matching a longer name such as NAME_X.
    if (line.size() > field.size() && line.substr(0, field.size()) == field && line[field.size()] == '=') {
      found = unquote(line.substr(field.size() + 1));  // a later assignment wins, as in a shell
    }
    start = end + 1;
  }
  return found;
}

std::string os_name_from(std::string_view os_release, std::string_view kernel_name, std::string_view kernel_release) {
  std::string system = os_release_field(os_release, "PRETTY_NAME");
  if (system.empty()) {
    system = os_release_field(os_release, "NAME");
    const std::string version = os_release_field(os_release, "VERSION");
    // Only the fallback gets the version added: NAME "Debian GNU/Linux" and VERSION "12
    // (bookworm)" join to "Debian GNU/Linux 12 (bookworm)".
    if (!system.empty() && !version.empty()) system += " " + version;
  }
  std::string kernel(trim_blanks(kernel_name));
  // A release without a kernel name is dropped, since it would say nothing by itself.
  if (!kernel.empty() && !trim_blanks(kernel_release).empty()) kernel += " " + std::string(trim_blanks(kernel_release));

  std::string line;
  if (!system.empty() && !kernel.empty()) {
    line = system + " (" + kernel + ")";
  } else if (!system.empty()) {
    line = system;
  } else if (!kernel.empty()) {
    line = kernel;
  } else {
    line = "unknown";
  }
  // Each such character is replaced by one space, so the result stays on a single line even if a
  // quoted value holds a tab.
  for (char& c : line) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  return utf8_lossy(line);
}

DeviceInfo get_device_info() {
  // gethostname may leave a cut-off name without a terminator. It is therefore told of one byte
  // less than the buffer has, and the last byte is set to zero afterwards.
  std::vector<char> host(HOST_NAME_MAX + 2, '\0');
  const bool host_ok = gethostname(host.data(), host.size() - 1) == 0;
  host.back() = '\0';

  bool read_ok = false;
  std::string os_release = read_file("/etc/os-release", read_ok);
  // The second place is tried only when the first file cannot be opened.
  if (!read_ok) os_release = read_file("/usr/lib/os-release", read_ok);

  struct utsname names {};
  const bool uname_ok = uname(&names) == 0;

  return DeviceInfo{
      device_name_from(host_ok, host_ok ? std::string_view(host.data()) : std::string_view()),
      os_name_from(os_release, uname_ok ? names.sysname : "", uname_ok ? names.release : ""),
      APP_VERSION,
  };
}

std::string device_info_json(const DeviceInfo& info) {
  nlohmann::ordered_json record;
  record["deviceName"] = info.device_name;
  record["osName"] = info.os_name;
  record["appVersion"] = info.app_version;
  return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace varnel::auth
