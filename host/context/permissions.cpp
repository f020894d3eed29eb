#include "permissions.h"

#include <array>

namespace varnel {
namespace {

constexpr std::string_view MAIN = "main";

// Grouped by capability. Commands the shell grants every window by default come first in each
// group; the rest are the application's own choice (its title bar, zoom, files, updater...).
constexpr std::array MAIN_WINDOW_CAPABILITY = std::to_array<PermissionEntry>({
    // application information
    {"app.bundle_type", MAIN}, {"app.identifier", MAIN}, {"app.name", MAIN}, {"app.version", MAIN},
    {"app.shell_version", MAIN}, {"app.register_listener", MAIN}, {"app.remove_listener", MAIN},
    // clipboard
    {"clipboard.read_text", MAIN}, {"clipboard.write_text", MAIN}, {"clipboard.write_image", MAIN},
    // command line
    {"cli.matches", MAIN},
    // dialogs
    {"dialog.message", MAIN}, {"dialog.open", MAIN}, {"dialog.save", MAIN},
    // events
    {"event.emit", MAIN}, {"event.emit_to", MAIN}, {"event.listen", MAIN}, {"event.unlisten", MAIN},
    // file system (paths limited by the file-system scope)
    {"fs.exists", MAIN}, {"fs.mkdir", MAIN}, {"fs.open", MAIN}, {"fs.read_dir", MAIN},
    {"fs.read_file", MAIN}, {"fs.read_text_file", MAIN}, {"fs.read_text_file_lines", MAIN},
    {"fs.read_text_file_lines_next", MAIN}, {"fs.remove", MAIN}, {"fs.stat", MAIN}, {"fs.write", MAIN},
    {"fs.write_file", MAIN}, {"fs.write_text_file", MAIN},
    // pictures
    {"image.from_bytes", MAIN}, {"image.from_path", MAIN}, {"image.new", MAIN}, {"image.rgba", MAIN},
    {"image.size", MAIN},
    // menus
    {"menu.new", MAIN}, {"menu.default", MAIN}, {"menu.get", MAIN}, {"menu.items", MAIN},
    {"menu.insert", MAIN}, {"menu.append", MAIN}, {"menu.prepend", MAIN}, {"menu.remove", MAIN},
    {"menu.remove_at", MAIN}, {"menu.popup", MAIN}, {"menu.is_checked", MAIN}, {"menu.set_checked", MAIN},
    {"menu.is_enabled", MAIN}, {"menu.set_enabled", MAIN}, {"menu.text", MAIN}, {"menu.set_text", MAIN},
    {"menu.set_icon", MAIN}, {"menu.set_accelerator", MAIN}, {"menu.set_as_app_menu", MAIN},
    {"menu.set_as_window_menu", MAIN}, {"menu.set_as_help_menu", MAIN},
    // paths
    {"path.basename", MAIN}, {"path.dirname", MAIN}, {"path.extname", MAIN}, {"path.is_absolute", MAIN},
    {"path.join", MAIN}, {"path.normalize", MAIN}, {"path.resolve", MAIN}, {"path.resolve_directory", MAIN},
    {"path.app_data_dir", MAIN}, {"path.document_dir", MAIN},
    // process
    {"process.relaunch", MAIN},
    // resources
    {"resources.close", MAIN},
    // opening with the system handler
    {"opener.open", MAIN},
    // tray icon
    {"tray.new", MAIN}, {"tray.get_by_id", MAIN}, {"tray.remove_by_id", MAIN}, {"tray.set_icon", MAIN},
    {"tray.set_icon_as_template", MAIN}, {"tray.set_menu", MAIN}, {"tray.set_show_menu_on_left_click", MAIN},
    {"tray.set_temp_dir_path", MAIN}, {"tray.set_title", MAIN}, {"tray.set_tooltip", MAIN},
    {"tray.set_visible", MAIN},
    // self-updater
    {"updater.check", MAIN}, {"updater.download", MAIN}, {"updater.install", MAIN},
    {"updater.download_and_install", MAIN},
    // web view
    {"webview.get_all_webviews", MAIN}, {"webview.internal_toggle_devtools", MAIN},
    {"webview.set_zoom", MAIN}, {"webview.position", MAIN}, {"webview.size", MAIN},
    // window state
    {"window_state.filename", MAIN}, {"window_state.restore_state", MAIN}, {"window_state.save_state", MAIN},
    // window: queries
    {"window.available_monitors", MAIN}, {"window.current_monitor", MAIN}, {"window.primary_monitor", MAIN},
    {"window.cursor_position", MAIN}, {"window.inner_position", MAIN}, {"window.outer_position", MAIN},
    {"window.inner_size", MAIN}, {"window.outer_size", MAIN}, {"window.scale_factor", MAIN},
    {"window.theme", MAIN}, {"window.title", MAIN}, {"window.is_always_on_top", MAIN},
    {"window.is_closable", MAIN}, {"window.is_decorated", MAIN}, {"window.is_enabled", MAIN},
    {"window.is_focused", MAIN}, {"window.is_fullscreen", MAIN}, {"window.is_maximizable", MAIN},
    {"window.is_maximized", MAIN}, {"window.is_minimizable", MAIN}, {"window.is_minimized", MAIN},
    {"window.is_resizable", MAIN}, {"window.is_visible", MAIN},
    // window: the page's own title bar
    {"window.close", MAIN}, {"window.destroy", MAIN}, {"window.minimize", MAIN}, {"window.set_size", MAIN},
    {"window.set_title", MAIN}, {"window.start_dragging", MAIN}, {"window.toggle_maximize", MAIN},
});

bool label_matches(std::string_view pattern, std::string_view label) {
  if (pattern == "*") return true;
  return pattern == label;
}

}  // namespace

std::span<const PermissionEntry> main_window_capability() { return MAIN_WINDOW_CAPABILITY; }

std::string origin_of(std::string_view uri) {
  const auto scheme_end = uri.find("://");
  if (scheme_end == std::string_view::npos) return {};
  const auto rest = uri.substr(scheme_end + 3);
  const auto auth_end = rest.find_first_of("/?#");
  return std::string(uri.substr(0, scheme_end + 3)) +
         std::string(auth_end == std::string_view::npos ? rest : rest.substr(0, auth_end));
}

std::optional<std::string> check_permission(std::string_view command, std::string_view window_label,
                                            std::string_view origin) {
  if (origin == APP_ORIGIN) {
    for (const auto& entry : MAIN_WINDOW_CAPABILITY) {
      if (entry.command == command && label_matches(entry.window_pattern, window_label)) return std::nullopt;
    }
  }
  return "command " + std::string(command) + " not allowed on window \"" + std::string(window_label) +
         "\" from origin \"" + std::string(origin) + "\"";
}

}  // namespace varnel
