/*
 * Assembles and runs the GTK and WebKit application. AppBuilder gathers the parts and build()
 * starts an Application in a fixed order: display, registration, web context with the app scheme,
 * capabilities, windows, then the setup hook. Each window has a Window record that joins its GTK
 * window, web view and bridge, and the lookups, events and host requests all go through the
 * windows_ list. The records outlive their widgets: closing a window only nulls the pointers in
 * its record, so code that reads them has to expect null.
 */
#include "application.h"

#include <charconv>

#include "app_origin.h"
#include "asset_protocol.h"
#include "bridge.h"
#include "bridge_script.h"
#include "navigation_policy.h"
#include "webview_storage.h"

namespace varnel::shell {
namespace {

std::string text(std::string_view view) { return std::string(view); }

// "4.1.6" -> {4, 1, 6}; missing parts count as 0.
std::array<guint64, 3> version_parts(std::string_view version) {
  std::array<guint64, 3> parts{0, 0, 0};
  // Each round takes the text before the next dot. For "4.1" the rounds read 4 and 1, then stop
  // for want of a dot, leaving the third part 0. A piece without leading digits also leaves its 0,
  // because from_chars does not write on failure.
  for (auto& part : parts) {
    std::size_t dot = version.find('.');
    std::string_view piece = version.substr(0, dot);
    std::from_chars(piece.data(), piece.data() + piece.size(), part);
    if (dot == std::string_view::npos) break;
    version.remove_prefix(dot + 1);
  }
  return parts;
}

// A close request of the page or of the automation session closes the window, the
// same way as the window's own close button.
void on_view_close(WebKitWebView* view, gpointer) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // gtk_widget_get_toplevel returns the topmost ancestor even when that is not a window, so the
  // cast needs this check first.
  if (gtk_widget_is_toplevel(toplevel)) gtk_window_close(GTK_WINDOW(toplevel));
}

void on_activate(GApplication*, gpointer) {
  // The windows exist before the loop starts; activation has nothing left to do.
}

}  // namespace

AppBuilder& AppBuilder::capability(Capability capability) {
  capabilities_.push_back(std::move(capability));
  return *this;
}

AppBuilder& AppBuilder::invoke_handler(InvokeHandler handler) {
  invoke_handler_ = std::move(handler);
  return *this;
}

AppBuilder& AppBuilder::setup(SetupHook hook) {
  setup_ = std::move(hook);
  return *this;
}

// Consumes the builder: the capabilities and the handler are moved into the application. A failure
// at any step returns the error text and destroys the partly started application, so the
// destructor has to cope with members that were not set yet.
Result<std::unique_ptr<Application>> AppBuilder::build(const AppContext& context, CommandLine command_line) && {
  if (auto unique = CommandRouter::check(capabilities_); !unique) return Failure{unique.error()};
  // The constructor is private and open to AppBuilder as a friend, which std::make_unique is not.
  std::unique_ptr<Application> app(
      new Application(context, std::move(command_line), std::move(capabilities_), std::move(invoke_handler_)));
  if (auto started = app->start(); !started) return Failure{started.error()};
  if (setup_) {
    if (auto set_up = setup_(*app); !set_up) return Failure{"error encountered during setup hook: " + set_up.error()};
  }
  return app;
}

// The router is built from the member capabilities_, not from the parameter, which has been moved
// from by then. This relies on capabilities_ being declared before router_ in the class.
Application::Application(const AppContext& context, CommandLine command_line, std::vector<Capability> capabilities,
                         InvokeHandler invoke_handler)
    : context_(context),
      command_line_(std::move(command_line)),
      capabilities_(std::move(capabilities)),
      router_(std::move(invoke_handler), capabilities_) {}

Application::~Application() {
  for (auto& window : windows_) {
    // Destroying the widget runs on_window_destroyed, which writes to this record, so the records
    // must stay alive until the loop is done. The bridge goes after its view's window, and
    // windows_ is cleared last.
    if (window->window != nullptr) gtk_widget_destroy(GTK_WIDGET(window->window));
    window->bridge.reset();
  }
  windows_.clear();
  // The handler was connected with a bare `this`, and the context may live on if something else
  // holds a reference. It is null when start() failed early.
  if (web_context_) g_signal_handlers_disconnect_by_data(web_context_.get(), this);
}

Result<void> Application::start() {
  if (!gtk_init_check(nullptr, nullptr)) return Failure{"cannot open the display"};
  g_set_application_name(text(context_.config.product_name).c_str());

  std::string identifier = text(context_.config.identifier);
  // NON_UNIQUE makes each process an instance of its own, instead of handing its activation to one
  // already running.
  gtk_app_ = adopt(gtk_application_new(identifier.c_str(), G_APPLICATION_NON_UNIQUE));
  g_signal_connect(gtk_app_.get(), "activate", G_CALLBACK(on_activate), nullptr);
  GError* raw_error = nullptr;
  // Registering emits the startup signal, which GTK requires before windows are added to the
  // application; create_window adds them before the main loop runs.
  if (!g_application_register(G_APPLICATION(gtk_app_.get()), nullptr, &raw_error)) {
    GErrorPtr error(raw_error);
    return Failure{"cannot register the application: " + std::string(error ? error->message : "unknown error")};
  }

  // Page storage (local storage, IndexedDB); the file-system scope keeps the page's commands out.
  const std::string data_dir = webview_data_dir(identifier).string();
  const std::string cache_dir = webview_cache_dir(identifier).string();
  auto data_manager = adopt(webkit_website_data_manager_new("base-data-directory", data_dir.c_str(),
                                                            "base-cache-directory", cache_dir.c_str(), nullptr));
  web_context_ = adopt(webkit_web_context_new_with_website_data_manager(data_manager.get()));
  register_asset_protocol(web_context_.get(), context_.assets, [this](WebKitURISchemeRequest* request) {
    serve_host_request(request);
  });

  if (command_line_.automation) {
    webkit_web_context_set_automation_allowed(web_context_.get(), TRUE);
    g_signal_connect(web_context_.get(), "automation-started", G_CALLBACK(on_automation_started), this);
  }

  // Capabilities are initialised before any window exists, so window() and web_view() return null
  // inside init. Code that needs the windows belongs in the setup hook. The first failure ends the
  // start and names the capability.
  for (Capability& capability : capabilities_) {
    if (!capability.init) continue;
    if (auto ready = capability.init(*this); !ready) return Failure{"capability " + capability.name + ": " + ready.error()};
  }

  for (const MainWindowConfig& config : context_.config.windows) {
    if (auto created = create_window(config); !created) return created;
  }
  return {};
}

Result<void> Application::create_window(const MainWindowConfig& config) {
  auto window = std::make_unique<Window>();
  window->label = text(config.label);
  window->content_manager = adopt(webkit_user_content_manager_new());

  // These properties can be set only at construction, so the view is made with g_object_new rather
  // than changed afterwards.
  window->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW,                                 //
                                              "web-context", web_context_.get(),                    //
                                              "user-content-manager", window->content_manager.get(),  //
                                              "is-controlled-by-automation", command_line_.automation ? TRUE : FALSE,
                                              nullptr));
  if (command_line_.automation) {
    // Test runs read the page's console in the driver's log.
    webkit_settings_set_enable_write_console_messages_to_stdout(webkit_web_view_get_settings(window->view), TRUE);
  }
  // The bridge and the navigation policy are in place before the first page load below, so they
  // cover that load too.
  window->bridge = std::make_unique<Bridge>(*this, router_, window->label, window->view, window->content_manager.get());
  install_navigation_policy(window->view);
  g_signal_connect(window->view, "close", G_CALLBACK(on_view_close), nullptr);

  // Being created for gtk_app_ ties the window to the application, whose loop ends when its last
  // window is gone.
  window->window = GTK_WINDOW(gtk_application_window_new(gtk_app_.get()));
  GtkWindow* gtk_window = window->window;
  gtk_window_set_title(gtk_window, text(config.title).c_str());
  gtk_window_set_default_size(gtk_window, config.size.width, config.size.height);
  GdkGeometry limits{};
  limits.min_width = config.min_size.width;
  limits.min_height = config.min_size.height;
  gtk_window_set_geometry_hints(gtk_window, nullptr, &limits, GDK_HINT_MIN_SIZE);
  gtk_window_set_resizable(gtk_window, config.resizable);
  gtk_window_set_decorated(gtk_window, config.decorations);
  gtk_window_set_keep_above(gtk_window, config.always_on_top);
  gtk_window_set_focus_on_map(gtk_window, config.focus);
  if (config.center) gtk_window_set_position(gtk_window, GTK_WIN_POS_CENTER);
  if (config.maximized) gtk_window_maximize(gtk_window);
  if (config.fullscreen) gtk_window_fullscreen(gtk_window);
  gtk_container_add(GTK_CONTAINER(gtk_window), GTK_WIDGET(window->view));
  // The handler gets the address of the Window record. It stays valid when windows_ grows, because
  // the vector moves the unique_ptrs and not the records.
  g_signal_connect(gtk_window, "destroy", G_CALLBACK(on_window_destroyed), window.get());

  webkit_web_view_load_uri(window->view, app_url(config.page).c_str());
  // The view is shown even when the window is configured as hidden, so showing the window later is
  // enough to reveal the page.
  gtk_widget_show(GTK_WIDGET(window->view));
  if (config.visible) gtk_window_present(gtk_window);
  windows_.push_back(std::move(window));
  return {};
}

void Application::serve_host_request(WebKitURISchemeRequest* request) {
  WebKitWebView* from = webkit_uri_scheme_request_get_web_view(request);
  for (const auto& window : windows_) {
    // The request is matched by the view that sent it. A closed window has a null view and cannot
    // match, and a request without a view falls through to the refusal.
    if (from != nullptr && window->view == from && window->bridge) return window->bridge->serve_content_request(request);
  }
  GErrorPtr refused(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED, "not a page of this application"));
  webkit_uri_scheme_request_finish_error(request, refused.get());
}

// `self` is the Window record here, not the Application. GTK is disposing of the window together
// with the view inside it, so both pointers are cleared; lookups then return null and emit() skips
// the record.
void Application::on_window_destroyed(GtkWidget*, gpointer self) {
  auto* window = static_cast<Window*>(self);
  window->window = nullptr;
  window->view = nullptr;
}

void Application::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer self) {
  auto* app = static_cast<Application*>(self);
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, text(app->context_.config.product_name).c_str());
  auto [major, minor, micro] = version_parts(app->context_.config.version);
  webkit_application_info_set_version(info, major, minor, micro);
  webkit_automation_session_set_application_info(session, info);
  // The session keeps a reference of its own, so ours is dropped here.
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_automation_view), self);
}

WebKitWebView* Application::on_create_automation_view(WebKitAutomationSession*, gpointer self) {
  // The driver gets the main window's view; the application never opens another.
  auto* app = static_cast<Application*>(self);
  // Windows are created in configuration order, so the front one is the first configured. Its view
  // is null once that window has been closed.
  return app->windows_.empty() ? nullptr : app->windows_.front()->view;
}

// GApplication gets no arguments, since the command line was already parsed into command_line_.
int Application::run() { return g_application_run(G_APPLICATION(gtk_app_.get()), 0, nullptr); }

// Null means either an unknown label or a window that has been destroyed.
GtkWindow* Application::window(std::string_view label) const {
  for (const auto& window : windows_) {
    if (window->label == label) return window->window;
  }
  return nullptr;
}

WebKitWebView* Application::web_view(std::string_view label) const {
  for (const auto& window : windows_) {
    if (window->label == label) return window->view;
  }
  return nullptr;
}

bool Application::emit(std::string_view event, const nlohmann::json& payload) const {
  // The script is built once for all windows. Invalid UTF-8 in the payload is replaced, where the
  // default dump would throw.
  std::string script =
      event_dispatch_script(event, payload.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  bool reached = false;
  for (const auto& window : windows_) {
    if (window->view == nullptr) continue;
    const char* shown = webkit_web_view_get_uri(window->view);
    // A view that has loaded nothing yet, or shows a page of another origin, must not receive the
    // event data.
    if (shown == nullptr || !is_app_origin(shown)) continue;
    // No callback is passed, so a true result means that the script was handed to at least one
    // page, not that a listener ran.
    webkit_web_view_evaluate_javascript(window->view, script.c_str(), static_cast<gssize>(script.size()), nullptr,
                                        nullptr, nullptr, nullptr, nullptr);
    reached = true;
  }
  return reached;
}

}  // namespace varnel::shell
