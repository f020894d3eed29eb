#pragma once
// The page-to-host half of the bridge for one web view: the document-start
// script, the message handler with reply, the origin check and the routing.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

#include "command_router.h"
#include "result.h"

namespace varnel::shell {

// One call as the page's bridge script sends it: {"token", "cmd", "args"}.
struct BridgeCall {
  std::string token;
  std::string command;
  nlohmann::json args;
};

Result<BridgeCall> parse_bridge_message(std::string_view text);

// "command `<name>` is not allowed for this page"
std::string not_allowed_error(std::string_view command);

class Bridge {
 public:
  // Installs the bridge on the view's content manager. `router` and `app` must
  // outlive the bridge; the bridge must outlive neither the view nor the manager.
  Bridge(Application& app, const CommandRouter& router, std::string window_label, WebKitWebView* view,
         WebKitUserContentManager* manager);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  // Answers a request of this view's page to app://localhost/.host/ (see content_request.h):
  // checked like a bridge call, then routed to its command.
  void serve_content_request(WebKitURISchemeRequest* request);

 private:
  static gboolean on_message(WebKitUserContentManager* manager, JSCValue* value, WebKitScriptMessageReply* reply,
                             gpointer self);
  void handle(JSCValue* value, WebKitScriptMessageReply* reply);

  Application& app_;
  const CommandRouter& router_;
  std::string window_label_;
  WebKitWebView* view_;
  WebKitUserContentManager* manager_;
  std::string token_;
  gulong handler_id_ = 0;
};

}  // namespace varnel::shell
