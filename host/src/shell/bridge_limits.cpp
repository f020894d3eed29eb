#include "bridge_limits.h"

#include <array>

namespace varnel::shell {
namespace {

// Names a person reads: window and dialog titles, credential keys, event names.
constexpr std::size_t NAME_BYTES = 1 * KIB;
// A path the system can open at all (PATH_MAX).
constexpr std::size_t PATH_BYTES = 4 * KIB;
// A secret of the page: session and refresh tokens, device ids. The credential store rewrites
// its whole file on each change, so this stays far below what D-Bus could carry.
constexpr std::size_t SECRET_BYTES = 64 * KIB;
// Free text of a message dialog, or an address to open.
constexpr std::size_t TEXT_BYTES = 64 * KIB;

constexpr auto LIMITS = std::to_array<ArgumentLimit>({
    {"secure_store_get", "key", NAME_BYTES},
    {"secure_store_set", "key", NAME_BYTES},
    {"secure_store_set", "value", SECRET_BYTES},
    {"secure_store_delete", "key", NAME_BYTES},
    {"secure_store_delete_keys", "keys[]", NAME_BYTES},

    {"window.set_title", "title", NAME_BYTES},
    {"event.listen", "event", NAME_BYTES},
    {"event.unlisten", "event", NAME_BYTES},

    {"dialog.open", "title", NAME_BYTES},
    {"dialog.open", "defaultPath", PATH_BYTES},
    {"dialog.open", "filters[].name", NAME_BYTES},
    {"dialog.open", "filters[].extensions[]", NAME_BYTES},
    {"dialog.save", "title", NAME_BYTES},
    {"dialog.save", "defaultPath", PATH_BYTES},
    {"dialog.save", "filters[].name", NAME_BYTES},
    {"dialog.save", "filters[].extensions[]", NAME_BYTES},
    {"dialog.message", "title", NAME_BYTES},
    {"dialog.message", "message", TEXT_BYTES},

    {"path.join", "paths[]", PATH_BYTES},
    {"path.dirname", "path", PATH_BYTES},
    {"path.basename", "path", PATH_BYTES},
    {"opener.open", "path", TEXT_BYTES},

    {"fs.exists", "path", PATH_BYTES},
    {"fs.mkdir", "path", PATH_BYTES},
    {"fs.read_dir", "path", PATH_BYTES},
    {"fs.read_file", "path", PATH_BYTES},
    {"fs.read_text_file", "path", PATH_BYTES},
    {"fs.remove", "path", PATH_BYTES},
    {"fs.stat", "path", PATH_BYTES},
    {"fs.write_file", "path", PATH_BYTES},
    {"fs.write_file", "data", MAX_CONTENT_BASE64},
    {"fs.write_text_file", "path", PATH_BYTES},
    {"fs.write_text_file", "text", MAX_CONTENT_BYTES},

    {"clipboard.write_text", "text", MAX_CONTENT_BYTES},
    {"clipboard.write_image", "png", MAX_CONTENT_BASE64},
    {"clipboard.write_image", "rgba", MAX_CONTENT_BASE64},
});

std::string too_long(std::size_t bytes, std::size_t max) {
  return "too long: " + std::to_string(bytes) + " bytes, at most " + std::to_string(max);
}

struct Walk {
  std::string_view command;
  std::optional<std::string> error;

  void fail(const std::string& name, const std::string& reason) {
    error = "invalid args `" + name + "` for command `" + std::string(command) + "`: " + reason;
  }

  // `name` spells the place for the page (paths[2]); `pattern` as the table does (paths[]).
  // `depth` counts the containers down to `value`, the argument object being the first.
  void visit(const nlohmann::json& value, const std::string& name, const std::string& pattern, int depth) {
    if (error) return;
    if (value.is_structured() && depth > MAX_ARGUMENT_DEPTH) {
      error = too_deep_error(command);
      return;
    }
    if (value.is_string()) {
      const std::size_t bytes = value.get_ref<const std::string&>().size();
      const std::size_t max = string_limit(command, pattern);
      if (bytes > max) fail(name, too_long(bytes, max));
    } else if (value.is_array()) {
      for (std::size_t i = 0; i < value.size() && !error; ++i) {
        visit(value[i], name + "[" + std::to_string(i) + "]", pattern + "[]", depth + 1);
      }
    } else if (value.is_object()) {
      for (auto it = value.begin(); it != value.end() && !error; ++it) {
        if (it.key().size() > DEFAULT_STRING_BYTES) {
          error = "invalid args for command `" + std::string(command) + "`: an argument name is " +
                  too_long(it.key().size(), DEFAULT_STRING_BYTES);
          return;
        }
        const std::string dot = name.empty() ? "" : ".";
        visit(it.value(), name + dot + it.key(), pattern + dot + it.key(), depth + 1);
      }
    }
  }
};

}  // namespace

std::span<const ArgumentLimit> argument_limits() { return LIMITS; }

std::size_t string_limit(std::string_view command, std::string_view pattern) {
  for (const ArgumentLimit& limit : LIMITS) {
    if (limit.command == command && limit.argument == pattern) return limit.max_bytes;
  }
  return DEFAULT_STRING_BYTES;
}

std::optional<std::string> check_message_size(std::size_t bytes) {
  if (bytes <= MAX_MESSAGE_BYTES) return std::nullopt;
  return "bridge message " + too_long(bytes, MAX_MESSAGE_BYTES);
}

std::optional<std::string> check_arguments(std::string_view command, const nlohmann::json& args) {
  Walk walk{command, std::nullopt};
  if (args.is_object()) {
    walk.visit(args, "", "", 1);
  } else {
    walk.visit(args, "args", "args", 1);
  }
  return walk.error;
}

std::string too_deep_error(std::string_view command) {
  return "invalid args for command `" + std::string(command) + "`: nested deeper than " +
         std::to_string(MAX_ARGUMENT_DEPTH) + " levels";
}

}  // namespace varnel::shell
