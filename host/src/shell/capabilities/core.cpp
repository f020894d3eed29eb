// The commands every window has: application information, paths, events, the window queries
// and actions of the page's own title bar, and web-view zoom.

#include <cmath>
#include <webkit2/webkit2.h>

#include "shell/application.h"
#include "shell/capabilities/command_support.h"
#include "shell/capabilities/services.h"

namespace varnel::shell::caps {
namespace fs = std::filesystem;
namespace {

constexpr const char* CLOSE_REQUESTED_EVENT = "window:close_requested";
// Key under which the window object stores its CloseGuard.
constexpr const char* CLOSE_GUARD_KEY = "varnel-close-guard";

// While the page listens for close requests, closing the window only asks the page, which then
// destroys the window itself when it agrees.
struct CloseGuard {
  Application* app = nullptr;
  std::string label;
  // Counts listen calls less unlisten calls for the close event on the current page; at zero the
  // window closes without asking.
  int listeners = 0;
};

// Returning TRUE stops GTK from destroying the window, FALSE lets it go on. If the event cannot be
// emitted the window closes, since no page would be there to answer.
gboolean on_delete_event(GtkWidget*, GdkEvent*, gpointer data) {
  auto* guard = static_cast<CloseGuard*>(data);
  if (guard->listeners <= 0) return FALSE;
  if (!guard->app->emit(CLOSE_REQUESTED_EVENT, {{"label", guard->label}})) return FALSE;
  return TRUE;
}

// Without this reset, a count left by the previous page could keep holding the window open
// although nothing in the new page answers the close request.
void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  // A new page starts without listeners.
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<CloseGuard*>(data)->listeners = 0;
}

// Finds the window's guard or creates it on first use. The signals are connected only on creation,
// so repeated listen calls do not add handlers. Returns nullptr when the window or its web view is
// gone.
CloseGuard* close_guard(const CallContext& call) {
  GtkWindow* window = call.app->window(call.window_label);
  WebKitWebView* view = call.app->web_view(call.window_label);
  if (window == nullptr || view == nullptr) return nullptr;
  auto* guard = static_cast<CloseGuard*>(g_object_get_data(G_OBJECT(window), CLOSE_GUARD_KEY));
  if (guard == nullptr) {
    guard = new CloseGuard{call.app, std::string(call.window_label), 0};
    // The window owns the guard from here on and deletes it through this callback, so callers must
    // not free it.
    g_object_set_data_full(G_OBJECT(window), CLOSE_GUARD_KEY, guard,
                           [](gpointer p) { delete static_cast<CloseGuard*>(p); });
    g_signal_connect(window, "delete-event", G_CALLBACK(on_delete_event), guard);
    g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), guard);
  }
  return guard;
}

// Runs `body` with the calling window, or rejects when it is gone.
CapabilityCommand on_window(std::function<void(Invocation&, GtkWindow*)> body) {
  return [body = std::move(body)](const CallContext& call, Invocation& inv) {
    GtkWindow* window = call.app ? call.app->window(call.window_label) : nullptr;
    if (window == nullptr) return inv.reject("window not found: " + std::string(call.window_label));
    body(inv, window);
  };
}

// A window that is not realized has no GdkWindow. It then reports no state flags, so the
// fullscreen and minimized queries answer false.
GdkWindowState window_state(GtkWindow* window) {
  GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
  return gdk ? gdk_window_get_state(gdk) : static_cast<GdkWindowState>(0);
}

void add_app_commands(Capability& c) {
  auto config = [](const CallContext& call) -> const HostConfig& { return call.app->context().config; };
  add_command(c, "app.name", [config](const CallContext& call, Invocation& inv) {
    inv.resolve(std::string(config(call).product_name));
  });
  add_command(c, "app.version", [config](const CallContext& call, Invocation& inv) {
    inv.resolve(std::string(config(call).version));
  });
  add_command(c, "app.identifier", [config](const CallContext& call, Invocation& inv) {
    inv.resolve(std::string(config(call).identifier));
  });
  add_command(c, "app.shell_version", [](const CallContext&, Invocation& inv) {
    // Gives the version of the WebKitGTK library loaded at run time, in the form
    // major.minor.micro.
    inv.resolve(std::to_string(webkit_get_major_version()) + "." + std::to_string(webkit_get_minor_version()) + "." +
                std::to_string(webkit_get_micro_version()));
  });
  add_command(c, "app.bundle_type", [](const CallContext&, Invocation& inv) { inv.resolve(nullptr); });
}

void add_event_commands(Capability& c) {
  // The page tells the host which events it listens for where the host must act on that.
  add_command(c, "event.listen", [](const CallContext& call, Invocation& inv) {
    const auto event = string_arg(inv, "event");
    if (!event) return;
    if (*event == CLOSE_REQUESTED_EVENT) {
      // A count is kept instead of a flag so that, with two listeners, removing one still leaves
      // the other able to hold the window open. For other events the call just succeeds.
      if (CloseGuard* guard = close_guard(call)) ++guard->listeners;
    }
    inv.resolve(nullptr);
  });
  add_command(c, "event.unlisten", [](const CallContext& call, Invocation& inv) {
    const auto event = string_arg(inv, "event");
    if (!event) return;
    if (*event == CLOSE_REQUESTED_EVENT) {
      // The count must not go below zero, for instance when an unlisten follows a page load that
      // has reset it. From -1 the next listen would only reach 0, and the window would close
      // without asking the page.
      if (CloseGuard* guard = close_guard(call); guard && guard->listeners > 0) --guard->listeners;
    }
    inv.resolve(nullptr);
  });
}

void add_path_commands(Capability& c) {
  add_command(c, "path.app_data_dir", [](const CallContext& call, Invocation& inv) {
    inv.resolve(app_data_dir(call.app->context().config.identifier).string());
  });
  add_command(c, "path.document_dir", [](const CallContext&, Invocation& inv) { inv.resolve(document_dir().string()); });
  // Joins by the rules of std::filesystem: an absolute part replaces what came before, so "a" and
  // "/b" give "/b". Nothing is normalized, so ".." stays in the result. An empty array gives an
  // empty string.
  add_command(c, "path.join", [](const CallContext&, Invocation& inv) {
    const auto it = inv.args.is_object() ? inv.args.find("paths") : inv.args.end();
    if (it == inv.args.end() || !it->is_array()) return reject_invalid(inv, "paths", "expected an array of strings");
    fs::path joined;
    for (const auto& part : *it) {
      if (!part.is_string()) return reject_invalid(inv, "paths", "expected an array of strings");
      const std::string text = part.get<std::string>();
      // Appending an empty path would add a trailing slash, turning "/a" into "/a/", so empty
      // parts are skipped.
      if (!text.empty()) joined /= text;
    }
    inv.resolve(joined.string());
  });
  add_command(c, "path.dirname", [](const CallContext&, Invocation& inv) {
    const auto path = string_arg(inv, "path");
    if (!path) return;
    fs::path p(*path);
    // Drops a trailing slash first, so that "/a/b/" is treated like "/a/b" and gives "/a" instead
    // of "/a/b". The root is left as it is.
    if (p.has_filename() == false && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
    const fs::path parent = p.parent_path();
    // A bare name such as "a" has an empty parent, and the root is its own parent; both are
    // refused. "/a" still gives "/".
    if (parent.empty() || p == p.root_path()) return inv.reject("path " + *path + " has no folder part");
    inv.resolve(parent.string());
  });
  add_command(c, "path.basename", [](const CallContext&, Invocation& inv) {
    const auto path = string_arg(inv, "path");
    if (!path) return;
    fs::path p(*path);
    // A trailing slash is dropped here too, so "/a/b/" gives "b". For "/" the name stays empty and
    // the call is rejected below.
    if (!p.has_filename() && p.has_parent_path()) p = p.parent_path();
    if (p.filename().empty()) return inv.reject("path " + *path + " has no name");
    inv.resolve(p.filename().string());
  });
}

void add_window_commands(Capability& c) {
  add_command(c, "window.minimize", on_window([](Invocation& inv, GtkWindow* w) {
                gtk_window_iconify(w);
                inv.resolve(nullptr);
              }));
  add_command(c, "window.toggle_maximize", on_window([](Invocation& inv, GtkWindow* w) {
                if (gtk_window_is_maximized(w)) gtk_window_unmaximize(w);
                else gtk_window_maximize(w);
                inv.resolve(nullptr);
              }));
  add_command(c, "window.close", on_window([](Invocation& inv, GtkWindow* w) {
                inv.resolve(nullptr);
                gtk_window_close(w);  // raises the close request the page may hold back
              }));
  // Unlike window.close, this raises no delete-event, so on_delete_event cannot hold it back. A
  // page that has agreed to a close request ends its window this way.
  add_command(c, "window.destroy", on_window([](Invocation& inv, GtkWindow* w) {
                inv.resolve(nullptr);
                // After the answer has left: destroying the window also ends its page.
                g_idle_add_full(G_PRIORITY_DEFAULT, [](gpointer p) -> gboolean {
                  // The idle source holds its own reference to the window, released once the
                  // source is removed, so the pointer stays valid even if the window is destroyed
                  // before this runs.
                  gtk_widget_destroy(GTK_WIDGET(p));
                  return G_SOURCE_REMOVE;
                }, g_object_ref(w), g_object_unref);
              }));
  add_command(c, "window.start_dragging", on_window([](Invocation& inv, GtkWindow* w) {
                GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(w));
                GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
                GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
                if (pointer == nullptr) return inv.reject("no pointer to drag the window with");
                int x = 0, y = 0;
                // Gives the pointer's position on the screen, not within the window, which is what
                // the move drag expects. The 1 passed next is the primary mouse button.
                gdk_device_get_position(pointer, nullptr, &x, &y);
                gtk_window_begin_move_drag(w, 1, x, y, gtk_get_current_event_time());
                inv.resolve(nullptr);
              }));
  add_command(c, "window.set_title", on_window([](Invocation& inv, GtkWindow* w) {
                const auto title = string_arg(inv, "title");
                if (!title) return;
                gtk_window_set_title(w, title->c_str());
                inv.resolve(nullptr);
              }));
  add_command(c, "window.set_size", on_window([](Invocation& inv, GtkWindow* w) {
                const auto width = number_arg(inv, "width");
                if (!width) return;
                const auto height = number_arg(inv, "height");
                if (!height) return;
                // Written as a negated condition so that NaN is refused as well. The upper bound
                // keeps the rounded values well within an int.
                if (!(*width >= 1 && *height >= 1 && *width < 1e5 && *height < 1e5))
                  return reject_invalid(inv, "width", "the size must be positive");
                // Sizes here are GTK's logical pixels, rounded to the nearest whole number, so
                // 800.5 becomes 801. window.inner_size answers in device pixels instead: at scale
                // 2, a width of 800 set here reads back as 1600.
                gtk_window_resize(w, static_cast<int>(std::lround(*width)), static_cast<int>(std::lround(*height)));
                inv.resolve(nullptr);
              }));
  add_command(c, "window.is_fullscreen", on_window([](Invocation& inv, GtkWindow* w) {
                inv.resolve((window_state(w) & GDK_WINDOW_STATE_FULLSCREEN) != 0);
              }));
  add_command(c, "window.is_maximized", on_window([](Invocation& inv, GtkWindow* w) {
                // A gboolean is an int; the comparison makes it a bool, so the page gets true or
                // false and not 1 or 0.
                inv.resolve(gtk_window_is_maximized(w) != FALSE);
              }));
  add_command(c, "window.is_minimized", on_window([](Invocation& inv, GtkWindow* w) {
                inv.resolve((window_state(w) & GDK_WINDOW_STATE_ICONIFIED) != 0);
              }));
  add_command(c, "window.is_visible", on_window([](Invocation& inv, GtkWindow* w) {
                inv.resolve(gtk_widget_get_visible(GTK_WIDGET(w)) != FALSE);
              }));
  add_command(c, "window.is_focused", on_window([](Invocation& inv, GtkWindow* w) {
                inv.resolve(gtk_window_is_active(w) != FALSE);
              }));
  add_command(c, "window.title", on_window([](Invocation& inv, GtkWindow* w) {
                const char* title = gtk_window_get_title(w);
                // GTK returns null for a window without a title, and a std::string must not be
                // built from null.
                inv.resolve(std::string(title ? title : ""));
              }));
  add_command(c, "window.inner_size", on_window([](Invocation& inv, GtkWindow* w) {
                int width = 0, height = 0;
                gtk_window_get_size(w, &width, &height);
                // GTK reports logical pixels, so the scale factor turns them into device pixels:
                // 800 x 600 at scale 2 is answered as 1600 x 1200. window.outer_position converts
                // its coordinates in the same way.
                const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
                inv.resolve({{"width", width * scale}, {"height", height * scale}});
              }));
  add_command(c, "window.outer_position", on_window([](Invocation& inv, GtkWindow* w) {
                int x = 0, y = 0;
                gtk_window_get_position(w, &x, &y);
                const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(w));
                inv.resolve({{"x", x * scale}, {"y", y * scale}});
              }));
  add_command(c, "window.scale_factor", on_window([](Invocation& inv, GtkWindow* w) {
                inv.resolve(gtk_widget_get_scale_factor(GTK_WIDGET(w)));
              }));
}

void add_webview_commands(Capability& c) {
  add_command(c, "webview.set_zoom", [](const CallContext& call, Invocation& inv) {
    const auto value = number_arg(inv, "value");
    if (!value) return;
    // NaN would pass both comparisons, so it needs the isfinite test. Zero is refused and 10 is
    // allowed; a value of 1.5 shows the page at 150 percent.
    if (!std::isfinite(*value) || *value <= 0 || *value > 10) return reject_invalid(inv, "value", "the zoom must be between 0 and 10");
    WebKitWebView* view = call.app ? call.app->web_view(call.window_label) : nullptr;
    if (view == nullptr) return inv.reject("web view not found: " + std::string(call.window_label));
    webkit_web_view_set_zoom_level(view, *value);
    inv.resolve(nullptr);
  });
}

}  // namespace

// Only registers the handlers, so no application or window has to exist yet; they are looked up
// when a command is called.
Capability core_capability() {
  Capability c;
  c.name = "core";
  add_app_commands(c);
  add_event_commands(c);
  add_path_commands(c);
  add_window_commands(c);
  add_webview_commands(c);
  return c;
}

}  // namespace varnel::shell::caps
