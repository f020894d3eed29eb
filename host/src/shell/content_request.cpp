/*
 * Turns a content request into a command call, or into the text of its refusal, and reads the body
 * that may come with it. The check never touches the body: with_body tells the caller whether to
 * go on to read_body.
 */
#include "content_request.h"

#include "app_origin.h"
#include "bridge.h"
#include "gobject_ptr.h"
#include "permissions.h"

namespace varnel::shell {

bool is_content_request_path(std::string_view path) { return path.starts_with(CONTENT_REQUEST_PREFIX); }

Result<ContentCall> check_content_request(const ContentRequest& request, std::string_view token,
                                          std::string_view shown_uri) {
  if (!is_content_request_path(request.path)) return Failure{"not a host request: " + request.path};
  ContentCall call;
  // "/.host/fs.read_file" becomes "fs.read_file".
  call.command = request.path.substr(CONTENT_REQUEST_PREFIX.size());
  // The same refusal as a bridge call from a page that is not ours or without the token.
  const bool ours = is_app_origin(shown_uri) && request.token != nullptr && token == request.token &&
                    (request.origin == nullptr || request.origin == APP_ORIGIN);
  // Comes before the method and the arguments are looked at, so a foreign page gets this refusal
  // whatever else it sent. An absent origin header passes, a different one does not.
  if (!ours) return Failure{not_allowed_error(call.command)};
  if (call.command == "fs.write_file" && request.method == "POST") {
    call.with_body = true;
  } else if (!(call.command == "fs.read_file" && request.method == "GET")) {
    return Failure{"command `" + call.command + "` cannot be sent by " + request.method};
  }
  if (request.args == nullptr) return Failure{"invalid args for command `" + call.command + "`: none were sent"};
  GCharPtr text(g_uri_unescape_string(request.args, nullptr));
  // Unescaping gives null for a malformed escape. That becomes a discarded value, like a JSON
  // syntax error, and both fail the object test below.
  call.args = text ? nlohmann::json::parse(text.get(), nullptr, false) : nlohmann::json(nlohmann::json::value_t::discarded);
  if (!call.args.is_object()) {
    return Failure{"invalid args for command `" + call.command + "`: the arguments must be a JSON object"};
  }
  return call;
}

// Grows the string by one chunk per read and cuts it back to what arrived. A null stream counts as
// an empty body.
Result<std::string> read_body(GInputStream* body, std::size_t max_bytes, GCancellable* cancellable) {
  std::string bytes;
  if (body == nullptr) return bytes;
  constexpr std::size_t CHUNK = 1 << 20;
  for (;;) {
    const std::size_t had = bytes.size();
    bytes.resize(had + CHUNK);
    GError* raw = nullptr;
    const gssize got = g_input_stream_read(body, bytes.data() + had, CHUNK, cancellable, &raw);
    if (got < 0) {
      GErrorPtr error(raw);
      return Failure{"cannot read the file contents sent: " + std::string(error && error->message ? error->message : "unknown error")};
    }
    bytes.resize(had + static_cast<std::size_t>(got));
    // Tested after each read, so the string can pass the limit by up to one chunk before the
    // failure. A body of exactly max_bytes is accepted.
    if (bytes.size() > max_bytes) {
      return Failure{"the file contents sent are too long: more than " + std::to_string(max_bytes) + " bytes"};
    }
    if (got == 0) return bytes;
  }
}

}  // namespace varnel::shell
