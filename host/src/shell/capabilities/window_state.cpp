// The window-state capability: restores the saved size, position, maximized, visible and full
// screen states when a window is made, keeps them up to date and saves them on close.

#include "shell/capabilities/window_state.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include <gtk/gtk.h>

#include "shell/application.h"
#include "shell/atomic_file.h"
#include "shell/capabilities/command_support.h"
#include "shell/capabilities/services.h"

namespace varnel::shell::caps {
namespace fs = std::filesystem;
using namespace state_flags;

// Writes a key only where its bit is set in the mask. With 0x2f, 0x2f & DECORATIONS (0x10) is 0,
// so no "decorated" key appears.
nlohmann::json window_state_to_json(const WindowStateRecord& s, uint32_t mask) {
  nlohmann::json j = nlohmann::json::object();
  if (mask & SIZE) j["width"] = s.width, j["height"] = s.height;
  if (mask & POSITION) j["x"] = s.x, j["y"] = s.y;
  if (mask & MAXIMIZED) j["maximized"] = s.maximized;
  if (mask & VISIBLE) j["visible"] = s.visible;
  if (mask & DECORATIONS) j["decorated"] = s.decorated;
  if (mask & FULLSCREEN) j["fullscreen"] = s.fullscreen;
  return j;
}

// Starts from a default record and overwrites only what the mask selects and the JSON holds with
// the right type. A value that is not an object gives the plain defaults, so one damaged entry
// does not spoil the others.
WindowStateRecord window_state_from_json(const nlohmann::json& j, uint32_t mask) {
  WindowStateRecord s;
  if (!j.is_object()) return s;
  auto integer = [&](const char* key, int& out) {
    // The type is tested first because get would throw on a string or null; such a key leaves the
    // default in place.
    if (j.contains(key) && j[key].is_number_integer()) out = j[key].get<int>();
  };
  auto boolean = [&](const char* key, bool& out) {
    if (j.contains(key) && j[key].is_boolean()) out = j[key].get<bool>();
  };
  if (mask & SIZE) integer("width", s.width), integer("height", s.height);
  if (mask & POSITION) integer("x", s.x), integer("y", s.y);
  if (mask & MAXIMIZED) boolean("maximized", s.maximized);
  if (mask & VISIBLE) boolean("visible", s.visible);
  if (mask & DECORATIONS) boolean("decorated", s.decorated);
  if (mask & FULLSCREEN) boolean("fullscreen", s.fullscreen);
  return s;
}

// A file that is missing, unreadable or not a JSON object gives an empty map, so a first start and
// a damaged file look the same to the callers.
WindowStates read_window_states(const fs::path& file, uint32_t mask) {
  WindowStates states;
  std::ifstream in(file);
  if (!in) return states;
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, a syntax error comes back as a discarded value, which the next
  // line tests.
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return states;
  for (const auto& [label, value] : doc.items()) states[label] = window_state_from_json(value, mask);
  return states;
}

Result<void> write_window_states(const fs::path& file, const WindowStates& states, uint32_t mask) {
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [label, state] : states) doc[label] = window_state_to_json(state, mask);
  std::error_code ec;
  // The error code only keeps this from throwing; it is not looked at, and the result comes from
  // the write alone.
  fs::create_directories(file.parent_path(), ec);
  return write_file_atomically(file, doc.dump(2));
}

// Follows one window: its normal size and position and its state flags.
struct WindowStateKeeper {
  // Empty until the capability's init sets it from the application's config folder.
  fs::path file;
  uint32_t mask = WINDOW_STATE_MASK;
  // Records by label. They outlast their windows: on_destroy leaves them here, so a later save
  // still writes them.
  WindowStates states;
  // The open windows with their labels; its size decides the label of the next window.
  std::map<GtkWindow*, std::string> windows;

  // A failure is printed and not returned, so a close goes on even when the state cannot be
  // written.
  void save() {
    if (auto written = write_window_states(file, states, mask); !written) {
      std::cerr << "window state: " << written.error() << "\n";
    }
  }
};

namespace {

// The data shared by the four signal handlers of one window. Its shared_ptr keeps the keeper alive
// as long as the window can still send signals.
struct Tracked {
  std::shared_ptr<WindowStateKeeper> keeper;
  std::string label;
};

// The lookup inserts a default record when the label has none, so the reference is valid in every
// case.
WindowStateRecord& record_of(Tracked* t) { return t->keeper->states[t->label]; }

// Records size and position only while the window is in its normal state. If an 800x600 window is
// maximized to 1920x1080, the record stays at 800x600, and that is the size it returns to after a
// restore.
gboolean on_configure(GtkWidget* widget, GdkEvent*, gpointer data) {
  auto* t = static_cast<Tracked*>(data);
  GtkWindow* window = GTK_WINDOW(widget);
  GdkWindow* gdk = gtk_widget_get_window(widget);
  // A widget that is not realized has no GdkWindow yet; it counts as having no state flags.
  const GdkWindowState st = gdk ? gdk_window_get_state(gdk) : static_cast<GdkWindowState>(0);
  if (!(st & (GDK_WINDOW_STATE_MAXIMIZED | GDK_WINDOW_STATE_FULLSCREEN | GDK_WINDOW_STATE_ICONIFIED))) {
    WindowStateRecord& r = record_of(t);
    gtk_window_get_size(window, &r.width, &r.height);
    gtk_window_get_position(window, &r.x, &r.y);
  }
  // FALSE lets the other handlers of the event run, GTK's own among them; TRUE would end the
  // emission here.
  return FALSE;
}

// Takes both flags from the new state in the event, so leaving a state clears its flag just as
// entering it sets it.
gboolean on_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  WindowStateRecord& r = record_of(static_cast<Tracked*>(data));
  r.maximized = (event->new_window_state & GDK_WINDOW_STATE_MAXIMIZED) != 0;
  r.fullscreen = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  return FALSE;
}

// Visibility is read here, while the window still exists as the user last saw it; on_destroy does
// not touch it.
gboolean on_delete(GtkWidget* widget, GdkEvent*, gpointer data) {
  auto* t = static_cast<Tracked*>(data);
  record_of(t).visible = gtk_widget_get_visible(widget);
  t->keeper->save();
  // FALSE lets the close proceed. When the window is then destroyed, on_destroy saves once more.
  return FALSE;
}

// Also covers a window destroyed by the program without a delete event, which would otherwise go
// unsaved.
void on_destroy(GtkWidget* widget, gpointer data) {
  auto* t = static_cast<Tracked*>(data);
  t->keeper->save();
  // Removes the pointer before it dangles; the record stays in the keeper's states.
  t->keeper->windows.erase(GTK_WINDOW(widget));
}

// Size and position go first, so that a window restored as maximized or full screen has its normal
// geometry to fall back to. The two flags are only ever switched on: a saved false does not
// unmaximize a window.
void restore(GtkWindow* window, const WindowStateRecord& r, uint32_t mask) {
  // GTK requires both sizes to be positive, and a record that never saw a configure event still
  // holds 0 by 0.
  if ((mask & SIZE) && r.width > 0 && r.height > 0) gtk_window_resize(window, r.width, r.height);
  if (mask & POSITION) gtk_window_move(window, r.x, r.y);
  if ((mask & MAXIMIZED) && r.maximized) gtk_window_maximize(window);
  if ((mask & FULLSCREEN) && r.fullscreen) gtk_window_fullscreen(window);
}

// A window made by the shell: restore what was saved for its label and follow it from now on.
void on_window_added(GtkApplication*, GtkWindow* window, gpointer data) {
  // The data is a heap-allocated shared_ptr made in init, not the keeper itself.
  auto* keeper = static_cast<std::shared_ptr<WindowStateKeeper>*>(data);
  // The shell gives its windows their labels as names of their widgets only after this signal;
  // the application has one window, so the first window is "main".
  const std::string label = (*keeper)->windows.empty() ? "main" : "window-" + std::to_string((*keeper)->windows.size());
  (*keeper)->windows[window] = label;
  auto* tracked = new Tracked{*keeper, label};
  // The states were read from the file in init, so a hit is the record of an earlier run. It stays
  // in the map, and the handlers update it from here on.
  const auto saved = (*keeper)->states.find(label);
  if (saved != (*keeper)->states.end()) {
    restore(window, saved->second, (*keeper)->mask);
  } else {
    (*keeper)->states[label] = WindowStateRecord{};
  }
  // Connected after the restore, once a record for the label is certain to exist.
  g_signal_connect(window, "configure-event", G_CALLBACK(on_configure), tracked);
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_state), tracked);
  g_signal_connect(window, "delete-event", G_CALLBACK(on_delete), tracked);
  // Only this connection carries the function that deletes the shared data. Adding it to another
  // of the four would delete the same object twice.
  g_signal_connect_data(window, "destroy", G_CALLBACK(on_destroy), tracked,
                        [](gpointer p, GClosure*) { delete static_cast<Tracked*>(p); }, G_CONNECT_DEFAULT);
}

}  // namespace

// Does nothing until add_window_state_commands has created the keeper.
void save_window_state(Services& services) {
  if (services.window_state) services.window_state->save();
}

// The keeper is created here, but its file and states are filled in by init, which runs before the
// windows are made, so the window-added handler sees the first window too.
void add_window_state_commands(Capability& capability, std::shared_ptr<Services> services) {
  services->window_state = std::make_shared<WindowStateKeeper>();
  capability.init = [services](Application& app) -> Result<void> {
    auto& keeper = services->window_state;
    keeper->file = app_config_dir(app.context().config.identifier) / WINDOW_STATE_FILE;
    keeper->states = read_window_states(keeper->file, keeper->mask);
    // The signal needs a plain pointer, so a copy of the shared_ptr goes on the heap; the
    // connection's destroy function deletes it.
    auto* handle = new std::shared_ptr<WindowStateKeeper>(keeper);
    g_signal_connect_data(app.gtk_application(), "window-added", G_CALLBACK(on_window_added), handle,
                          [](gpointer p, GClosure*) { delete static_cast<std::shared_ptr<WindowStateKeeper>*>(p); },
                          G_CONNECT_DEFAULT);
    return {};
  };
  add_command(capability, "window_state.filename", [](const CallContext&, Invocation& inv) {
    inv.resolve(WINDOW_STATE_FILE);
  });
  add_command(capability, "window_state.save_state", [services](const CallContext&, Invocation& inv) {
    save_window_state(*services);
    inv.resolve(nullptr);
  });
  add_command(capability, "window_state.restore_state", [services](const CallContext& call, Invocation& inv) {
    // The label comes from the call, so a page acts on its own window.
    GtkWindow* window = call.app ? call.app->window(call.window_label) : nullptr;
    if (window == nullptr) return inv.reject("window not found: " + std::string(call.window_label));
    auto& keeper = services->window_state;
    // Read from the file, not from the keeper: the states in memory follow the window and already
    // match its present look, while the file holds what was last saved.
    const auto saved = read_window_states(keeper->file, keeper->mask);
    // The map needs a std::string key. A label with nothing saved leaves the window alone and
    // still counts as success.
    if (const auto it = saved.find(std::string(call.window_label)); it != saved.end()) {
      restore(window, it->second, keeper->mask);
    }
    inv.resolve(nullptr);
  });
}

}  // namespace varnel::shell::caps
