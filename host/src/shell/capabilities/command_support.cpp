/*
 * Wraps command handlers in a permission check and gives them common ways to read arguments and
 * refuse bad ones. A call first passes the check in add_command, then its handler reads arguments
 * through the helpers, which reject the call themselves when a value does not fit. A handler must
 * therefore return without answering again once a helper has reported failure.
 */
#include "shell/capabilities/command_support.h"

#include "permissions.h"
#include "shell/application.h"

namespace varnel::shell::caps {

void add_command(Capability& capability, std::string name, CapabilityCommand handler) {
  capability.command(name, [name, handler = std::move(handler)](const CallContext& call, Invocation& invocation) {
    // Read on each call, since the page shown in a window can change after registration. It stays
    // empty when there is no application, web view or address, and the check then gets an empty
    // origin.
    std::string origin;
    if (call.app != nullptr) {
      if (WebKitWebView* view = call.app->web_view(call.window_label)) {
        if (const char* uri = webkit_web_view_get_uri(view)) origin = origin_of(uri);
      }
    }
    if (auto allowed = check_permission(name, call.window_label, origin); !allowed) {
      invocation.reject(allowed.error());
      return;
    }
    handler(call, invocation);
  });
}

void reject_invalid(Invocation& invocation, std::string_view arg, std::string_view reason) {
  invocation.reject("invalid args `" + std::string(arg) + "` for command `" + invocation.command +
                    "`: " + std::string(reason));
}

std::optional<std::string> string_arg(Invocation& invocation, std::string_view name) {
  const auto& args = invocation.args;
  const auto it = args.is_object() ? args.find(name) : args.end();
  if (it == args.end()) {
    reject_invalid(invocation, name, "command " + invocation.command + " missing required key " + std::string(name));
    return std::nullopt;
  }
  // A key that is present but null ends here as a type error; the optional readers treat null as
  // absent.
  if (!it->is_string()) {
    reject_invalid(invocation, name, "invalid type: expected a string");
    return std::nullopt;
  }
  return it->get<std::string>();
}

// An empty result has two meanings, so `ok` tells them apart: true for an absent or null argument,
// false when the call has been rejected.
std::optional<std::string> optional_string_arg(Invocation& invocation, std::string_view name, bool* ok) {
  *ok = true;
  const auto& args = invocation.args;
  const auto it = args.is_object() ? args.find(name) : args.end();
  if (it == args.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) {
    reject_invalid(invocation, name, "invalid type: expected a string");
    *ok = false;
    return std::nullopt;
  }
  return it->get<std::string>();
}

// An empty result means only that the call was rejected, as absence yields `fallback`. Callers
// must test the optional itself before its value, because a valid false is not a failure.
std::optional<bool> optional_bool_arg(Invocation& invocation, std::string_view name, bool fallback) {
  const auto& args = invocation.args;
  const auto it = args.is_object() ? args.find(name) : args.end();
  if (it == args.end() || it->is_null()) return fallback;
  if (!it->is_boolean()) {
    reject_invalid(invocation, name, "invalid type: expected a boolean");
    return std::nullopt;
  }
  return it->get<bool>();
}

std::optional<double> number_arg(Invocation& invocation, std::string_view name) {
  const auto& args = invocation.args;
  const auto it = args.is_object() ? args.find(name) : args.end();
  if (it == args.end()) {
    reject_invalid(invocation, name, "command " + invocation.command + " missing required key " + std::string(name));
    return std::nullopt;
  }
  if (!it->is_number()) {
    reject_invalid(invocation, name, "invalid type: expected a number");
    return std::nullopt;
  }
  return it->get<double>();
}

std::string valid_utf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t len = 0;
    // The smallest code point that needs this length. C0 80 decodes to 0, below 0x80, so it is
    // refused as an overlong form.
    uint32_t min = 0;
    if (c < 0x80) len = 1;
    else if ((c & 0xE0) == 0xC0) { len = 2; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; min = 0x10000; }
    // A stray continuation byte leaves len at 0, and a sequence cut off by the end of the text
    // fails the size test, so the loop below cannot read past the end.
    bool good = len > 0 && i + len <= s.size();
    uint32_t cp = len == 1 ? c : (len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07));
    for (size_t k = 1; good && k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) good = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses overlong forms, values above the Unicode range and UTF-16 surrogates. E2 82 AC
    // passes: it decodes to 0x20AC, above the minimum 0x800.
    if (good && len > 1 && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) good = false;
    if (good) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out.append("\xEF\xBF\xBD");
      // Moves on by one byte only, so a valid character right after a broken lead byte is kept. C3
      // 41 becomes U+FFFD followed by A.
      ++i;
    }
  }
  return out;
}

}  // namespace varnel::shell::caps
