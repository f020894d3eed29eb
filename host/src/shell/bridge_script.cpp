#include "bridge_script.h"

#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

namespace varnel::shell {
namespace {

// @HANDLER@: message handler name, @TOKEN@: token as a JS string, @EVENT@: event function name.
constexpr const char* TEMPLATE = R"JS((() => {
  "use strict";
  const handlers = window.webkit && window.webkit.messageHandlers;
  const channel = handlers && handlers["@HANDLER@"];
  if (!channel) return;
  const post = channel.postMessage.bind(channel);
  const token = @TOKEN@;
  const listeners = new Map();
  const errorText = (e) => (e instanceof Error ? e.message : String(e));

  const invoke = (cmd, args) => {
    let message;
    try {
      message = JSON.stringify({ token, cmd: String(cmd), args: args === undefined ? {} : args });
    } catch (e) {
      return Promise.reject(errorText(e));
    }
    return post(message).then(
      (reply) => JSON.parse(reply),
      (e) => { throw errorText(e); });
  };

  const listen = (event, handler) => {
    const name = String(event);
    if (typeof handler !== "function") throw new TypeError("listen: handler must be a function");
    let set = listeners.get(name);
    if (!set) listeners.set(name, (set = new Set()));
    const entry = (payload) => handler(payload);
    set.add(entry);
    return () => { set.delete(entry); };
  };

  const dispatch = (event, payload) => {
    const set = listeners.get(event);
    if (!set) return;
    for (const entry of [...set]) {
      try { entry(payload); } catch (e) { queueMicrotask(() => { throw e; }); }
    }
  };

  Object.defineProperty(window, "__VARNEL_HOST__", {
    value: Object.freeze({ invoke, listen }),
    writable: false, configurable: false, enumerable: false,
  });
  Object.defineProperty(window, "@EVENT@", {
    value: dispatch, writable: false, configurable: false, enumerable: false,
  });
})();
)JS";

void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string bridge_script(std::string_view token) {
  std::string script = TEMPLATE;
  replace_all(script, "@HANDLER@", BRIDGE_HANDLER);
  replace_all(script, "@TOKEN@", nlohmann::json(std::string(token)).dump());
  replace_all(script, "@EVENT@", EVENT_DISPATCH_FUNCTION);
  return script;
}

std::string new_bridge_token() {
  std::random_device source;  // the kernel's random source on Linux
  std::string hex;
  for (int i = 0; i < 4; ++i) {
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
    hex += part;
  }
  return hex;
}

std::string event_dispatch_script(std::string_view event, std::string_view payload_json) {
  std::string name(EVENT_DISPATCH_FUNCTION);
  return "window." + name + " && window." + name + "(" + nlohmann::json(std::string(event)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ", " +
         std::string(payload_json) + ");";
}

}  // namespace varnel::shell
