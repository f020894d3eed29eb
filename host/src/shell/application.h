#pragma once
// Our webview shell: an application builder that collects the capabilities, the
// command handler and the setup hook, and the running application with its one
// GTK window and WebKit web view per configured window.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>
#include <webkit2/webkit2.h>

#include "app_context.h"
#include "capability.h"
#include "command_line.h"
#include "command_router.h"
#include "gobject_ptr.h"
#include "result.h"

namespace varnel::shell {

class Bridge;
class Application;

// Runs once after the windows exist and before the event loop; returns what
// went wrong, or nothing.
using SetupHook = std::function<Result<void>(Application& app)>;

class AppBuilder {
 public:
  // Capabilities are initialised in the order they were registered.
  AppBuilder& capability(Capability capability);
  AppBuilder& invoke_handler(InvokeHandler handler);
  AppBuilder& setup(SetupHook hook);

  const std::vector<Capability>& capabilities() const { return capabilities_; }

  // Opens the display, initialises the capabilities, creates the windows of the
  // context and runs the setup hook. `context` must outlive the application.
  Result<std::unique_ptr<Application>> build(const AppContext& context, CommandLine command_line) &&;

 private:
  std::vector<Capability> capabilities_;
  InvokeHandler invoke_handler_;
  SetupHook setup_;
};

class Application {
 public:
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Runs the event loop until the last window is closed; returns the exit status.
  int run();

  // The window and the web view of a configured window, or null.
  GtkWindow* window(std::string_view label) const;
  WebKitWebView* web_view(std::string_view label) const;

  // Delivers an event to the listeners of every window's page. Returns false
  // when no page of our own could be reached.
  bool emit(std::string_view event, const nlohmann::json& payload) const;

  const AppContext& context() const { return context_; }
  const CommandLine& command_line() const { return command_line_; }
  const std::vector<Capability>& capabilities() const { return capabilities_; }
  GtkApplication* gtk_application() const { return gtk_app_.get(); }
  WebKitWebContext* web_context() const { return web_context_.get(); }

 private:
  friend class AppBuilder;

  struct Window {
    std::string label;
    GtkWindow* window = nullptr;  // owned by GTK; cleared when destroyed
    WebKitWebView* view = nullptr;
    GObjectPtr<WebKitUserContentManager> content_manager;
    std::unique_ptr<Bridge> bridge;
  };

  Application(const AppContext& context, CommandLine command_line, std::vector<Capability> capabilities,
              InvokeHandler invoke_handler);

  Result<void> start();
  Result<void> create_window(const MainWindowConfig& config);
  // A request of a window's page to app://localhost/.host/, answered by that window's bridge.
  void serve_host_request(WebKitURISchemeRequest* request);
  static void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self);
  static WebKitWebView* on_create_automation_view(WebKitAutomationSession*, gpointer self);
  static void on_window_destroyed(GtkWidget* widget, gpointer self);

  const AppContext& context_;
  CommandLine command_line_;
  std::vector<Capability> capabilities_;
  CommandRouter router_;
  GObjectPtr<GtkApplication> gtk_app_;
  GObjectPtr<WebKitWebContext> web_context_;
  std::vector<std::unique_ptr<Window>> windows_;
};

}  // namespace varnel::shell
