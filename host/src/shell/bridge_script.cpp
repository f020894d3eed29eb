/*
 * Builds the JavaScript that links the page to the host: the script that sets up the page's side,
 * and short ones that deliver events to it. In the page, invoke posts a JSON text with the token,
 * command and arguments to the message handler, while file contents travel as fetch requests with
 * the token and arguments in headers. Events go the other way: event_dispatch_script calls the
 * dispatch function, which the first script must already have defined in that page.
 */
#include "bridge_script.h"

#include <cstdio>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "app_origin.h"
#include "content_request.h"

namespace varnel::shell {
namespace {

// @HANDLER@: message handler name, @TOKEN@: token as a JS string, @EVENT@: event function name,
// @CONTENT@: address of the host's requests, @TOKEN_HEADER@ and @ARGS_HEADER@: their headers,
// @PART@: the most bytes one of them carries.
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

  // File contents as a request body of their own (see content_request.h): no JSON text of them
  // is made on either side.
  const contentCall = (cmd, args, body) =>
    fetch("@CONTENT@" + cmd, {
      method: body === undefined ? "GET" : "POST",
      headers: { "@TOKEN_HEADER@": token, "@ARGS_HEADER@": encodeURIComponent(JSON.stringify(args)) },
      body,
      cache: "no-store",
    }).then(
      async (response) => {
        if (!response.ok) throw await response.text();
        return response;
      },
      (e) => { throw errorText(e); });
  // Large contents go in parts, so that no step copies all of them at once; the host writes
  // the file, whole, with the last part.
  const PART = @PART@;
  const writeBytes = async (path, bytes) => {
    path = String(path);
    if (bytes.byteLength <= PART) {
      await contentCall("fs.write_file", { path }, bytes);
      return;
    }
    const write = Array.from(crypto.getRandomValues(new Uint8Array(8)), (b) => b.toString(16).padStart(2, "0")).join("");
    const total = bytes.byteLength;
    for (let offset = 0; offset < total; offset += PART) {
      const part = bytes.subarray(offset, Math.min(total, offset + PART));
      await contentCall("fs.write_file", { path, write, offset, total }, part);
    }
  };
  const readBytes = (path) =>
    contentCall("fs.read_file", { path: String(path) }).then(
      async (response) => new Uint8Array(await response.arrayBuffer()));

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
    value: Object.freeze({ invoke, listen, writeBytes, readBytes }),
    writable: false, configurable: false, enumerable: false,
  });
  Object.defineProperty(window, "@EVENT@", {
    value: dispatch, writable: false, configurable: false, enumerable: false,
  });
})();
)JS";

// The search resumes after the inserted text, so a replacement that contains `from` is not
// expanded again. `from` must not be empty: an empty text is found at every position and the loop
// would never end.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::string bridge_script(std::string_view token) {
  std::string script = TEMPLATE;
  replace_all(script, "@HANDLER@", BRIDGE_HANDLER);
  // The template has no quotes around this placeholder; dump() supplies them and any escapes. The
  // handler and event names land inside quotes the template already has, so they go in raw and
  // must need no escaping.
  replace_all(script, "@TOKEN@", nlohmann::json(std::string(token)).dump());
  replace_all(script, "@EVENT@", EVENT_DISPATCH_FUNCTION);
  replace_all(script, "@CONTENT@", app_url(CONTENT_REQUEST_PREFIX));
  // Goes in as a bare number. If it were 10, writeBytes would send 25 bytes as parts at offsets 0,
  // 10 and 20, the last one 5 bytes long.
  replace_all(script, "@PART@", std::to_string(CONTENT_PART_BYTES));
  replace_all(script, "@TOKEN_HEADER@", CONTENT_TOKEN_HEADER);
  replace_all(script, "@ARGS_HEADER@", CONTENT_ARGS_HEADER);
  return script;
}

std::string new_bridge_token() {
  std::random_device source;  // the kernel's random source on Linux
  std::string hex;
  for (int i = 0; i < 4; ++i) {
    // Eight hex digits and the terminating zero. The padding keeps each draw at eight digits, 0x1f
    // giving 0000001f, so four draws make 32 characters.
    char part[9];
    std::snprintf(part, sizeof part, "%08x", static_cast<unsigned>(source()));
    hex += part;
  }
  return hex;
}

std::string event_dispatch_script(std::string_view event, std::string_view payload_json) {
  std::string name(EVENT_DISPATCH_FUNCTION);
  // The test before the call makes the script do nothing in a page without the dispatch function.
  // Invalid UTF-8 in the event name becomes U+FFFD, where dump() would throw by default. The
  // payload is pasted in as it is, so it must already be JSON text.
  return "window." + name + " && window." + name + "(" + nlohmann::json(std::string(event)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ", " +
         std::string(payload_json) + ");";
}

}  // namespace varnel::shell
