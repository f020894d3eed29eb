/*
 * Answers calls from the page in two forms: script messages that carry a reply object, and scheme
 * requests handed to serve_content_request. A message passes its size and shape checks first, then
 * the check of the shown page and the token, then the argument limits; a refusal at any of them is
 * answered at once. A call that passes becomes an Invocation whose closures share one pending
 * answer, and router_ takes it to its command. Because the closures own that answer, a command may
 * finish after the entry point has returned.
 */
#include "bridge.h"

#include <utility>

#include <libsoup/soup.h>

#include "app_origin.h"
#include "bridge_limits.h"
#include "bridge_script.h"
#include "content_request.h"
#include "gobject_ptr.h"

namespace varnel::shell {
namespace {

// Compact output. The replace handler swaps invalid UTF-8, such as a file name in another
// encoding, for U+FFFD; the default handler would throw.
std::string dump(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// One answer owed to the page. Every call is answered exactly once: a command
// that drops its invocation without answering is reported as such.
class PendingReply {
 public:
  // Holds its own references on the reply and the context, because the answer may come after the
  // signal handler that received them has returned.
  PendingReply(WebKitScriptMessageReply* reply, JSCContext* context, std::string command)
      : reply_(webkit_script_message_reply_ref(reply)), context_(retain(context)), command_(std::move(command)) {}

  // Runs when the last closure sharing this object is gone. The reject must come before the unref,
  // since it still uses reply_.
  ~PendingReply() {
    if (!answered_) reject("command `" + command_ + "` gave no answer");
    webkit_script_message_reply_unref(reply_);
  }

  PendingReply(const PendingReply&) = delete;
  PendingReply& operator=(const PendingReply&) = delete;

  // The result travels as JSON text, parsed by the page's bridge script: a value
  // handed over as an object would lose the key order of the result records.
  void resolve_json(const std::string& json) {
    if (answered_) return;
    // Checked while answered_ is still false, otherwise the reject below would be ignored and the
    // page would get no answer.
    if (!nlohmann::json::accept(json)) {
      reject("command `" + command_ + "` gave a result that is not JSON");
      return;
    }
    answered_ = true;
    auto value = adopt(jsc_value_new_string(context_.get(), json.c_str()));
    webkit_script_message_reply_return_value(reply_, value.get());
  }

  void reject(const std::string& message) {
    if (answered_) return;
    answered_ = true;
    webkit_script_message_reply_return_error_message(reply_, message.c_str());
  }

 private:
  WebKitScriptMessageReply* reply_;
  GObjectPtr<JSCContext> context_;
  std::string command_;
  bool answered_ = false;
};

// One answer owed to a request to app://localhost/.host/, given exactly once like PendingReply:
// 200 with the result, 400 with the error text.
class PendingResponse {
 public:
  PendingResponse(WebKitURISchemeRequest* request, std::string command)
      : request_(retain(request)), command_(std::move(command)) {}

  ~PendingResponse() {
    if (!answered_) reject("command `" + command_ + "` gave no answer");
  }

  PendingResponse(const PendingResponse&) = delete;
  PendingResponse& operator=(const PendingResponse&) = delete;

  void respond(std::string body, const char* content_type) { finish(200, "OK", std::move(body), content_type); }
  void reject(const std::string& message) { finish(400, "Bad Request", message, "text/plain; charset=utf-8"); }

 private:
  // The first answer wins and later ones are ignored, so a command may reject after a resolve
  // without harm. The destructor relies on the same flag.
  void finish(unsigned status, const char* reason, std::string body, const char* content_type) {
    if (answered_) return;
    answered_ = true;
    // The body is moved to the heap so that the GBytes can point into it without a copy. It is
    // deleted by the free function once the last reference to the bytes goes, which can be after
    // this object is destroyed.
    auto* held = new std::string(std::move(body));
    GBytesPtr bytes(g_bytes_new_with_free_func(held->data(), held->size(),
                                               [](gpointer data) { delete static_cast<std::string*>(data); }, held));
    const auto length = static_cast<gint64>(g_bytes_get_size(bytes.get()));
    auto stream = adopt(g_memory_input_stream_new_from_bytes(bytes.get()));
    auto response = adopt(webkit_uri_scheme_response_new(stream.get(), length));
    webkit_uri_scheme_response_set_status(response.get(), status, reason);
    webkit_uri_scheme_response_set_content_type(response.get(), content_type);
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", content_type);
    soup_message_headers_replace(headers, "Cache-Control", "no-store");
    webkit_uri_scheme_response_set_http_headers(response.get(), headers);  // takes ownership
    webkit_uri_scheme_request_finish_with_response(request_.get(), response.get());
  }

  GObjectPtr<WebKitURISchemeRequest> request_;
  std::string command_;
  bool answered_ = false;
};

// The length of a string value in UTF-16 units, read without converting the text.
std::size_t js_length(JSCValue* value) {
  auto length = adopt(jsc_value_object_get_property(value, "length"));
  if (!length || !jsc_value_is_number(length.get())) return 0;
  const double units = jsc_value_to_double(length.get());
  // A NaN or negative length fails the comparison and gives 0. That passes the early size check,
  // but parse_bridge_message still measures the real bytes.
  return units > 0 ? static_cast<std::size_t>(units) : 0;
}

}  // namespace

// Turns the text into a call or a Failure. It checks form only: a missing or non-string token
// stays empty here and is left for handle to compare.
Result<BridgeCall> parse_bridge_message(std::string_view text) {
  if (auto error = check_message_size(text.size())) return Failure{*error};
  // Containers past the depth cap are dropped while parsing, so nothing later walks them.
  bool too_deep = false;
  // The message object itself is at depth 0 and `args` at depth 1, the same count check_arguments
  // starts with. Returning false discards the container that is about to open.
  auto limit_depth = [&too_deep](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    using Event = nlohmann::json::parse_event_t;
    if ((event == Event::object_start || event == Event::array_start) && depth > MAX_ARGUMENT_DEPTH) {
      too_deep = true;
      return false;
    }
    return true;
  };
  // The last argument turns exceptions off, so broken text comes back as a discarded value, which
  // the next line tests.
  nlohmann::json message = nlohmann::json::parse(text, limit_depth, false);
  if (message.is_discarded() || !message.is_object()) return Failure{"malformed bridge message"};
  auto cmd = message.find("cmd");
  if (cmd == message.end() || !cmd->is_string()) return Failure{"malformed bridge message: no command name"};
  BridgeCall call;
  call.command = cmd->get<std::string>();
  // Tested only after the command name is known, so the error can name it. The call must fail
  // here, because `args` has lost the dropped containers and no longer matches what the page sent.
  if (too_deep) return Failure{too_deep_error(call.command)};
  if (auto token = message.find("token"); token != message.end() && token->is_string()) {
    call.token = token->get<std::string>();
  }
  auto args = message.find("args");
  // Commands without arguments may leave `args` out or send null; both become an empty object, so
  // what follows can count on an object.
  if (args == message.end() || args->is_null()) {
    call.args = nlohmann::json::object();
  } else if (args->is_object()) {
    call.args = std::move(*args);
  } else {
    return Failure{"invalid args for command `" + call.command + "`: the arguments must be a JSON object"};
  }
  return call;
}

std::string not_allowed_error(std::string_view command) {
  return "command `" + std::string(command) + "` is not allowed for this page";
}

Bridge::Bridge(Application& app, const CommandRouter& router, std::string window_label, WebKitWebView* view,
               WebKitUserContentManager* manager)
    : app_(app),
      router_(router),
      window_label_(std::move(window_label)),
      view_(view),
      manager_(manager),
      token_(new_bridge_token()) {
  std::string handler(BRIDGE_HANDLER);
  webkit_user_content_manager_register_script_message_handler_with_reply(manager_, handler.c_str(), nullptr);
  // The detail after `::` limits the signal to messages for this handler name. `this` is passed as
  // a bare pointer, which is why the destructor has to disconnect.
  handler_id_ = g_signal_connect(manager_, ("script-message-with-reply-received::" + handler).c_str(),
                                 G_CALLBACK(on_message), this);

  // Only the top frame of the application's own page gets the bridge.
  std::string own_pages = app_url("*");
  const char* allow[] = {own_pages.c_str(), nullptr};
  // bridge_script receives token_, which the initializer list has already set. The same value is
  // what handle later expects back in each message.
  WebKitUserScript* script =
      webkit_user_script_new(bridge_script(token_).c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow, nullptr);
  webkit_user_content_manager_add_script(manager_, script);
  webkit_user_script_unref(script);
}

Bridge::~Bridge() {
  // After this no message can reach the destroyed bridge through the signal. manager_ is not
  // owned, so it must still be alive here.
  if (handler_id_ != 0) g_signal_handler_disconnect(manager_, handler_id_);
}

gboolean Bridge::on_message(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply,
                            gpointer self) {
  static_cast<Bridge*>(self)->handle(value, reply);
  // TRUE tells WebKit the message was handled: by now handle has answered it or a PendingReply has
  // taken a reference for later.
  return TRUE;
}

// Runs the checks from cheapest to most specific, each refusal answering directly through `reply`.
// PendingReply is created only once they have all passed.
void Bridge::handle(JSCValue* value, WebKitScriptMessageReply* reply) {
  if (!jsc_value_is_string(value)) {
    webkit_script_message_reply_return_error_message(reply, "malformed bridge message");
    return;
  }
  // A text of more UTF-16 units than the cap has at least as many bytes: refused before it is
  // copied out of the page's engine.
  if (auto error = check_message_size(js_length(value))) {
    webkit_script_message_reply_return_error_message(reply, error->c_str());
    return;
  }
  gsize size = 0;
  GBytesPtr bytes(jsc_value_to_string_as_bytes(value));
  const char* data = bytes ? static_cast<const char*>(g_bytes_get_data(bytes.get(), &size)) : nullptr;
  // The size is checked again inside, now in bytes: a text of n letters `é` counts n units in
  // js_length but 2n bytes in UTF-8.
  Result<BridgeCall> call = parse_bridge_message(std::string_view(data ? data : "", data ? size : 0));
  if (!call) {
    webkit_script_message_reply_return_error_message(reply, call.error().c_str());
    return;
  }
  // Checked at the time of the call: the page shown now must be our own, and the
  // caller must hold the token that only our document-start script knows.
  const char* shown = webkit_web_view_get_uri(view_);
  if (shown == nullptr || !is_app_origin(shown) || call.value().token != token_) {
    webkit_script_message_reply_return_error_message(reply, not_allowed_error(call.value().command).c_str());
    return;
  }
  if (auto error = check_arguments(call.value().command, call.value().args)) {
    webkit_script_message_reply_return_error_message(reply, error->c_str());
    return;
  }

  // Copies the command name before it is moved into the invocation two lines down; swapping the
  // order would leave the error texts without a name.
  auto pending = std::make_shared<PendingReply>(reply, jsc_value_get_context(value), call.value().command);
  Invocation invocation;
  invocation.command = std::move(call.value().command);
  invocation.args = std::move(call.value().args);
  invocation.resolve = [pending](const nlohmann::json& result) { pending->resolve_json(dump(result)); };
  invocation.resolve_json = [pending](const std::string& json) { pending->resolve_json(json); };
  invocation.reject = [pending](const std::string& message) { pending->reject(message); };
  // From here only the invocation's closures hold the answer. If the command keeps no copy of
  // them, the last one goes with the invocation and the destructor reports the missing answer.
  pending.reset();
  router_.route(CallContext{&app_, window_label_}, invocation);
}

void Bridge::serve_content_request(WebKitURISchemeRequest* request) {
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  // Gives null when the header is absent, so the check can tell a missing header from an empty
  // one.
  auto header = [headers](std::string_view name) {
    return headers ? soup_message_headers_get_one(headers, std::string(name).c_str()) : nullptr;
  };
  ContentRequest asked;
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  asked.method = method ? method : "";
  asked.path = app_path(webkit_uri_scheme_request_get_uri(request)).value_or("");
  asked.token = header(CONTENT_TOKEN_HEADER);
  asked.origin = header("Origin");
  asked.args = header(CONTENT_ARGS_HEADER);
  const char* shown = webkit_web_view_get_uri(view_);
  Result<ContentCall> call = check_content_request(asked, token_, shown ? shown : "");
  // Created before the verdict is looked at, so that refusals are sent the same way as results. A
  // refused request has no command name to show, hence the `?`.
  auto pending = std::make_shared<PendingResponse>(request, call ? call.value().command : std::string("?"));
  if (!call) return pending->reject(call.error());
  if (auto error = check_arguments(call.value().command, call.value().args)) return pending->reject(*error);

  Invocation invocation;
  invocation.command = call.value().command;
  invocation.args = std::move(call.value().args);
  if (call.value().with_body) {
    // The body is read on the command's own thread; the last reference to it goes with the
    // answer, on the main thread.
    auto body = std::shared_ptr<GInputStream>(webkit_uri_scheme_request_get_http_body(request), GObjectUnref());
    invocation.read_body = [body]() { return read_body(body.get(), MAX_CONTENT_BYTES); };
    // `body` is captured here and in resolve_json without being used, purely to keep the stream
    // alive after read_body has been dropped.
    invocation.reject = [pending, body](const std::string& message) { pending->reject(message); };
    invocation.resolve_json = [pending, body](const std::string& json) { pending->respond(json, "application/json"); };
  } else {
    invocation.reject = [pending](const std::string& message) { pending->reject(message); };
    invocation.resolve_json = [pending](const std::string& json) { pending->respond(json, "application/json"); };
    // Set only for calls without a body. The bytes are moved all the way into the response, so a
    // large file is not copied again.
    invocation.resolve_bytes = [pending](std::string bytes) { pending->respond(std::move(bytes), "application/octet-stream"); };
  }
  // Shared by both branches: a result given as a JSON value goes out as text through dump.
  invocation.resolve = [pending](const nlohmann::json& result) { pending->respond(dump(result), "application/json"); };
  pending.reset();
  router_.route(CallContext{&app_, window_label_}, invocation);
}

}  // namespace varnel::shell
