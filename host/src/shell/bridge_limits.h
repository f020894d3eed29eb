#pragma once
// How much one page call may carry: the whole message, the nesting of its arguments and every
// string in them, each by what it is for. The bridge checks a call against these before any
// command sees it, so no command is handed text larger than it can pass on (an X11 title
// property, a D-Bus message to the credential store, a file).

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace varnel::shell {

inline constexpr std::size_t KIB = 1024;
inline constexpr std::size_t MIB = 1024 * KIB;

// The largest file, clipboard picture or other binary content one call may carry, and the
// length of its base64 text.
inline constexpr std::size_t MAX_CONTENT_BYTES = 256 * MIB;
inline constexpr std::size_t MAX_CONTENT_BASE64 = (MAX_CONTENT_BYTES + 2) / 3 * 4;

// The whole message as the page sends it: the largest content in base64 with room for JSON
// escapes and the other arguments.
inline constexpr std::size_t MAX_MESSAGE_BYTES = 384 * MIB;

// Containers inside the argument object, the object itself being level 1.
inline constexpr int MAX_ARGUMENT_DEPTH = 64;

// Any string (or member name) of the arguments that the table below does not name.
inline constexpr std::size_t DEFAULT_STRING_BYTES = 64 * KIB;

// The largest string one argument may hold, in UTF-8 bytes.
struct ArgumentLimit {
  std::string_view command;
  // The argument's name; "name[]" stands for every element of the array `name`, and
  // "name[].member" for that member of every element.
  std::string_view argument;
  std::size_t max_bytes;
};

std::span<const ArgumentLimit> argument_limits();

// The cap for one string of a call; `pattern` spells the argument as the table does.
std::size_t string_limit(std::string_view command, std::string_view pattern);

// "bridge message too long: <n> bytes, at most <max>", or nothing.
std::optional<std::string> check_message_size(std::size_t bytes);

// "invalid args `<argument>` for command `<command>`: too long: <n> bytes, at most <max>" for
// the first string of `args` over its cap, or nothing.
std::optional<std::string> check_arguments(std::string_view command, const nlohmann::json& args);

// "invalid args for command `<command>`: nested deeper than 64 levels"
std::string too_deep_error(std::string_view command);

}  // namespace varnel::shell
