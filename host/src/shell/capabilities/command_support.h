#pragma once
// What every capability command shares: the permission check, argument reading and answers.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/capability.h"

namespace varnel::shell::caps {

// Registers a command behind the page permission table: the command runs only when the table
// grants it to the calling window and the page shown there is the application's own.
void add_command(Capability& capability, std::string name, CapabilityCommand handler);

// "invalid args `<arg>` for command `<command>`: <reason>", sent as the call's error.
void reject_invalid(Invocation& invocation, std::string_view arg, std::string_view reason);

// Reads an argument of the call; on a missing or mistyped one the call is rejected and nothing
// is returned.
std::optional<std::string> string_arg(Invocation& invocation, std::string_view name);
std::optional<std::string> optional_string_arg(Invocation& invocation, std::string_view name, bool* ok);
std::optional<bool> optional_bool_arg(Invocation& invocation, std::string_view name, bool fallback);
std::optional<double> number_arg(Invocation& invocation, std::string_view name);

// Text fit for a JSON string: invalid UTF-8 sequences become U+FFFD.
std::string valid_utf8(std::string_view bytes);

}  // namespace varnel::shell::caps
