/*
 * Turns the arguments into a CommandLine in one pass, stopping at the first one it cannot place.
 */
#include "command_line.h"

#include <string_view>

namespace varnel::shell {

Result<CommandLine> parse_command_line(std::span<const char* const> args) {
  CommandLine parsed;
  bool options_done = false;
  for (const char* raw : args) {
    std::string_view arg = raw;
    if (!options_done && arg == "--") {
      options_done = true;
      continue;
    }
    if (!options_done && arg == "--automation") {
      parsed.automation = true;
      continue;
    }
    // A lone "-" is too short to be an option and becomes the file. After "--" this test is off,
    // so "-- --automation" opens a file named "--automation".
    if (!options_done && arg.size() > 1 && arg.starts_with('-')) {
      return Failure{"unexpected argument '" + std::string(arg) + "'"};
    }
    if (parsed.file) return Failure{"unexpected argument '" + std::string(arg) + "'"};
    parsed.file = std::string(arg);
  }
  return parsed;
}

}  // namespace varnel::shell
