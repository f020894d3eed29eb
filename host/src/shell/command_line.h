#pragma once
// The process's own command line: the positional `file` and the `--automation` switch.

#include <optional>
#include <span>
#include <string>

#include "result.h"

namespace varnel::shell {

struct CommandLine {
  // Lets a WebDriver session drive the main web view; off unless asked for.
  bool automation = false;
  // The project to open at start.
  std::optional<std::string> file;
};

// Parses the arguments after the program name. "--" ends the options.
Result<CommandLine> parse_command_line(std::span<const char* const> args);

inline constexpr const char* USAGE = "usage: varnel_desktop [--automation] [file]";

}  // namespace varnel::shell
