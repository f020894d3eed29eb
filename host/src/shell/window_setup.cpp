/*
 * Builds the application menu, connects its actions and attaches the window handlers.
 * setup_main_window is the entry point: it installs the menu first, then looks for the main view
 * and, if that view fills its window directly, applies the inset, watches for new sizes and starts
 * the full-screen observer. Menu items reach their handlers by action name, with "app." names
 * registered on the application and "win." names on each window. The handlers get raw pointers to
 * the Application or the window as their data, so the Application must outlive the GTK
 * application's signals.
 */
#include "shell/window_setup.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "shell/application.h"
#include "shell/capabilities/window_decoration.h"
#include "shell/gobject_ptr.h"

namespace varnel::shell {
namespace {

constexpr const char* MAIN_LABEL = "main";

// ---- application menu: the product menu, Edit and Window, made of standard items ----

struct MenuItem {
  const char* label;  // empty: a separator starts a new section
  const char* action;
  const char* accel;  // shown beside the item; the keys themselves reach the page first
};

// Appends the items to menu as one unlabelled section, which GTK sets apart from its neighbours
// with a separator. The menu and section take references of their own, so the local owners can let
// go at the end of each scope.
void add_section(GMenu* menu, std::initializer_list<MenuItem> items) {
  GObjectPtr<GMenu> section(g_menu_new());
  for (const MenuItem& item : items) {
    GObjectPtr<GMenuItem> entry(g_menu_item_new(item.label, item.action));
    if (item.accel) g_menu_item_set_attribute(entry.get(), "accel", "s", item.accel);
    g_menu_append_item(section.get(), entry.get());
  }
  g_menu_append_section(menu, nullptr, G_MENU_MODEL(section.get()));
}

}  // namespace

// The action names here must match the entries registered in install_menu and WINDOW_ACTIONS; an
// item whose action is not found is shown disabled.
GMenu* build_app_menu(const std::string& product_name) {
  GObjectPtr<GMenu> bar(g_menu_new());

  GObjectPtr<GMenu> product(g_menu_new());
  add_section(product.get(), {{"About", "app.about", nullptr}});
  add_section(product.get(), {{"Hide", "app.hide", "<Primary>h"},
                              {"Hide Others", "app.hide-others", "<Primary><Alt>h"},
                              {"Show All", "app.show-all", nullptr}});
  add_section(product.get(), {{"Quit", "app.quit", "<Primary>q"}});
  g_menu_append_submenu(bar.get(), product_name.c_str(), G_MENU_MODEL(product.get()));

  GObjectPtr<GMenu> edit(g_menu_new());
  add_section(edit.get(), {{"Undo", "win.undo", "<Primary>z"}, {"Redo", "win.redo", "<Primary><Shift>z"}});
  add_section(edit.get(), {{"Cut", "win.cut", "<Primary>x"},
                           {"Copy", "win.copy", "<Primary>c"},
                           {"Paste", "win.paste", "<Primary>v"},
                           {"Select All", "win.select-all", "<Primary>a"}});
  g_menu_append_submenu(bar.get(), "Edit", G_MENU_MODEL(edit.get()));

  GObjectPtr<GMenu> window(g_menu_new());
  add_section(window.get(), {{"Minimize", "win.minimize", "<Primary>m"}});
  add_section(window.get(), {{"Close Window", "win.close-window", "<Primary>w"}});
  g_menu_append_submenu(bar.get(), "Window", G_MENU_MODEL(window.get()));
  // Hands the only local reference to the caller, who must unref it; the submenus are by now kept
  // alive by the bar.
  return bar.release();
}

namespace {

// Walks a copy of the list, because fn may close a window and so change the list that the
// application owns. The copy is shallow: it holds no references to the windows.
void for_each_window(GtkApplication* app, void (*fn)(GtkWindow*)) {
  GList* windows = g_list_copy(gtk_application_get_windows(app));
  for (GList* it = windows; it; it = it->next) fn(GTK_WINDOW(it->data));
  g_list_free(windows);
}

void on_about(GSimpleAction*, GVariant*, gpointer data) {
  auto* app = static_cast<Application*>(data);
  const auto& config = app->context().config;
  // The temporary strings live until the call returns, which is long enough for GTK to read them.
  // The final nullptr ends the list of property names and values.
  gtk_show_about_dialog(app->window(MAIN_LABEL), "program-name", std::string(config.product_name).c_str(), "version",
                        std::string(config.version).c_str(), nullptr);
}
void on_hide(GSimpleAction*, GVariant*, gpointer data) {
  for_each_window(static_cast<Application*>(data)->gtk_application(), gtk_window_iconify);
}
void on_show_all(GSimpleAction*, GVariant*, gpointer data) {
  for_each_window(static_cast<Application*>(data)->gtk_application(), gtk_window_present);
}
// Gives "hide-others" an action to activate, so its menu item stays enabled although choosing it
// changes nothing.
void on_nothing(GSimpleAction*, GVariant*, gpointer) {}
// Quitting closes the windows the standard way, so a page can still ask to save first.
void on_quit(GSimpleAction*, GVariant*, gpointer data) {
  for_each_window(static_cast<Application*>(data)->gtk_application(), gtk_window_close);
}

// Finds the view only when it is the window's direct child. An empty window or one with another
// child gives null, and the editing actions then do nothing.
WebKitWebView* view_of(gpointer window) {
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(window));
  return WEBKIT_IS_WEB_VIEW(child) ? WEBKIT_WEB_VIEW(child) : nullptr;
}
// The command is a template argument because an action callback has no spare parameter for it;
// each instance is a plain function that fits GActionEntry.
template <const char* Command>
void editing(GSimpleAction*, GVariant*, gpointer window) {
  if (WebKitWebView* view = view_of(window)) webkit_web_view_execute_editing_command(view, Command);
}
// Named arrays are needed here, since a string literal cannot itself be a template argument.
constexpr char UNDO[] = WEBKIT_EDITING_COMMAND_UNDO;
constexpr char REDO[] = WEBKIT_EDITING_COMMAND_REDO;
constexpr char CUT[] = WEBKIT_EDITING_COMMAND_CUT;
constexpr char COPY[] = WEBKIT_EDITING_COMMAND_COPY;
constexpr char PASTE[] = WEBKIT_EDITING_COMMAND_PASTE;
constexpr char SELECT_ALL[] = WEBKIT_EDITING_COMMAND_SELECT_ALL;
void on_minimize(GSimpleAction*, GVariant*, gpointer window) { gtk_window_iconify(GTK_WINDOW(window)); }
// Goes through the window's normal close request, so a handler may still keep the window open,
// unlike with a direct destroy.
void on_close_window(GSimpleAction*, GVariant*, gpointer window) { gtk_window_close(GTK_WINDOW(window)); }

const GActionEntry WINDOW_ACTIONS[] = {
    {"undo", editing<UNDO>, nullptr, nullptr, nullptr, {}},
    {"redo", editing<REDO>, nullptr, nullptr, nullptr, {}},
    {"cut", editing<CUT>, nullptr, nullptr, nullptr, {}},
    {"copy", editing<COPY>, nullptr, nullptr, nullptr, {}},
    {"paste", editing<PASTE>, nullptr, nullptr, nullptr, {}},
    {"select-all", editing<SELECT_ALL>, nullptr, nullptr, nullptr, {}},
    {"minimize", on_minimize, nullptr, nullptr, nullptr, {}},
    {"close-window", on_close_window, nullptr, nullptr, nullptr, {}},
};

// Only a GtkApplicationWindow carries an action map, so other windows are passed over. The window
// is also the callbacks' data, which is why each action works on the window it belongs to.
void add_window_actions(GtkWindow* window) {
  if (GTK_IS_APPLICATION_WINDOW(window)) {
    g_action_map_add_action_entries(G_ACTION_MAP(window), WINDOW_ACTIONS, G_N_ELEMENTS(WINDOW_ACTIONS), window);
    // The page draws its own menu bar inside the window; this menu is the application's.
    gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window), FALSE);
  }
}

Result<void> install_menu(Application& app) {
  GtkApplication* gtk_app = app.gtk_application();
  if (gtk_app == nullptr) return Failure{"no application to set the menu on"};
  // The table can be local: GLib creates its own action objects from the entries during the call.
  const GActionEntry app_actions[] = {
      {"about", on_about, nullptr, nullptr, nullptr, {}},
      {"hide", on_hide, nullptr, nullptr, nullptr, {}},
      {"hide-others", on_nothing, nullptr, nullptr, nullptr, {}},
      {"show-all", on_show_all, nullptr, nullptr, nullptr, {}},
      {"quit", on_quit, nullptr, nullptr, nullptr, {}},
  };
  g_action_map_add_action_entries(G_ACTION_MAP(gtk_app), app_actions, G_N_ELEMENTS(app_actions), &app);
  // The application keeps its own reference to the menu, so this one may be dropped on return.
  GObjectPtr<GMenu> menu(build_app_menu(std::string(app.context().config.product_name)));
  gtk_application_set_menubar(gtk_app, G_MENU_MODEL(menu.get()));
  // Reaches only the windows that exist at this moment, so a window must be created before this
  // call to get its "win." actions.
  for_each_window(gtk_app, add_window_actions);
  return {};
}

// ---- the window "main": inset on every resize ----

struct MainWindowWatch {
  GtkWindow* window;  // the handler's own reference
  int width = -1, height = -1;
};

// Example: after 800x600, an event with 800x600 at another position does nothing, while 900x600
// stores the new size and applies the inset again.
gboolean on_main_window_event(GtkWidget* widget, GdkEventConfigure* event, gpointer data) {
  auto* watch = static_cast<MainWindowWatch*>(data);
  // A configure event reports moves as well; only a new size re-applies the inset.
  if (event->width != watch->width || event->height != watch->height) {
    watch->width = event->width;
    watch->height = event->height;
    (void)caps::apply_traffic_light_inset(GTK_WINDOW(widget), caps::TRAFFIC_LIGHT_INSET);
  }
  // FALSE lets GTK's own handling of the event go on; TRUE would stop it.
  return FALSE;
}

// ---- full screen: true once entered, false when leaving ----

struct FullscreenObserver {
  Application* app;
};

void emit_fullscreen_changed(Application* app, bool value) { app->emit(FULLSCREEN_EVENT, value); }

gboolean on_window_state(GtkWidget*, GdkEventWindowState* event, gpointer data) {
  // The mask says which state bits changed, so maximizing or a focus change sends nothing to the
  // page. The new state then tells entering from leaving.
  if (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) {
    emit_fullscreen_changed(static_cast<FullscreenObserver*>(data)->app,
                            (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0);
  }
  return FALSE;
}

void observe_window(GtkWindow* window, FullscreenObserver* observer) {
  g_signal_connect(window, "window-state-event", G_CALLBACK(on_window_state), observer);
}

void on_window_added(GtkApplication*, GtkWindow* window, gpointer observer) {
  observe_window(window, static_cast<FullscreenObserver*>(observer));
}

}  // namespace

// Every window of the process reports its full-screen changes; the observer lives as long as the
// process.
void observe_macos_fullscreen(Application& app) {
  auto* observer = new FullscreenObserver{&app};
  // Existing windows are connected here and later ones through "window-added", so each window is
  // connected once. The loop only connects signals, so the application's list needs no copy.
  GList* windows = gtk_application_get_windows(app.gtk_application());
  for (GList* it = windows; it; it = it->next) observe_window(GTK_WINDOW(it->data), observer);
  g_signal_connect(app.gtk_application(), "window-added", G_CALLBACK(on_window_added), observer);
}

// Meant to run once, after the main window exists: a second call would connect the handlers again
// and send each full-screen change twice.
Result<void> setup_main_window(Application& app) {
  if (auto installed = install_menu(app); !installed) return installed;

  WebKitWebView* view = app.web_view(MAIN_LABEL);
  // A missing view counts as success, but the menu is then all that was set up; the full-screen
  // observer is not started either.
  if (view == nullptr) return {};
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  // The view must be the window's direct child, the same arrangement that view_of relies on.
  if (!GTK_IS_WINDOW(toplevel) || gtk_bin_get_child(GTK_BIN(toplevel)) != GTK_WIDGET(view)) return {};
  GtkWindow* window = GTK_WINDOW(toplevel);

  (void)caps::apply_traffic_light_inset(window, caps::TRAFFIC_LIGHT_INSET);  // a failure is ignored

  auto* watch = new MainWindowWatch{GTK_WINDOW(g_object_ref(window))};
  // Records the size the inset was just applied for, so a first event with that same size does not
  // apply it again.
  gtk_window_get_size(window, &watch->width, &watch->height);
  g_signal_connect_data(window, "configure-event", G_CALLBACK(on_main_window_event), watch,
                        [](gpointer p, GClosure*) {
                          // Runs when the signal connection is destroyed, and releases the window
                          // reference together with the watch.
                          auto* w = static_cast<MainWindowWatch*>(p);
                          g_object_unref(w->window);
                          delete w;
                        },
                        G_CONNECT_DEFAULT);

  observe_macos_fullscreen(app);
  return {};
}

}  // namespace varnel::shell
