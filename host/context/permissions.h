#pragma once
// Which shell capability commands the page may call, from which window and origin.

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/result.h"

namespace varnel {

// One granted command: its identifier and the window label patterns it is granted to.
struct PermissionEntry {
  std::string_view command;
  std::string_view window_pattern;
};

// The window that holds every grant, and the only origin that gets any.
inline constexpr std::string_view MAIN_WINDOW_LABEL = "main";
inline constexpr std::string_view APP_ORIGIN = "app://localhost";

// The commands granted to the window "main" for the application's own page, grouped by
// capability. Commands the shell grants every window by default come first in each
// group; the rest are the application's own choice (its title bar, zoom, files, updater...).
inline constexpr std::array MAIN_WINDOW_CAPABILITY = std::to_array<PermissionEntry>({
    // application information
    {"app.bundle_type", MAIN_WINDOW_LABEL}, {"app.identifier", MAIN_WINDOW_LABEL}, {"app.name", MAIN_WINDOW_LABEL}, {"app.version", MAIN_WINDOW_LABEL},
    {"app.shell_version", MAIN_WINDOW_LABEL}, {"app.register_listener", MAIN_WINDOW_LABEL}, {"app.remove_listener", MAIN_WINDOW_LABEL},
    // clipboard
    {"clipboard.read_text", MAIN_WINDOW_LABEL}, {"clipboard.write_text", MAIN_WINDOW_LABEL}, {"clipboard.write_image", MAIN_WINDOW_LABEL},
    // command line
    {"cli.matches", MAIN_WINDOW_LABEL},
    // dialogs
    {"dialog.message", MAIN_WINDOW_LABEL}, {"dialog.open", MAIN_WINDOW_LABEL}, {"dialog.save", MAIN_WINDOW_LABEL},
    // events
    {"event.emit", MAIN_WINDOW_LABEL}, {"event.emit_to", MAIN_WINDOW_LABEL}, {"event.listen", MAIN_WINDOW_LABEL}, {"event.unlisten", MAIN_WINDOW_LABEL},
    // file system (paths limited by the file-system scope)
    {"fs.exists", MAIN_WINDOW_LABEL}, {"fs.mkdir", MAIN_WINDOW_LABEL}, {"fs.open", MAIN_WINDOW_LABEL}, {"fs.read_dir", MAIN_WINDOW_LABEL},
    {"fs.read_file", MAIN_WINDOW_LABEL}, {"fs.read_text_file", MAIN_WINDOW_LABEL}, {"fs.read_text_file_lines", MAIN_WINDOW_LABEL},
    {"fs.read_text_file_lines_next", MAIN_WINDOW_LABEL}, {"fs.remove", MAIN_WINDOW_LABEL}, {"fs.stat", MAIN_WINDOW_LABEL}, {"fs.write", MAIN_WINDOW_LABEL},
    {"fs.write_file", MAIN_WINDOW_LABEL}, {"fs.write_text_file", MAIN_WINDOW_LABEL},
    // pictures
    {"image.from_bytes", MAIN_WINDOW_LABEL}, {"image.from_path", MAIN_WINDOW_LABEL}, {"image.new", MAIN_WINDOW_LABEL}, {"image.rgba", MAIN_WINDOW_LABEL},
    {"image.size", MAIN_WINDOW_LABEL},
    // menus
    {"menu.new", MAIN_WINDOW_LABEL}, {"menu.default", MAIN_WINDOW_LABEL}, {"menu.get", MAIN_WINDOW_LABEL}, {"menu.items", MAIN_WINDOW_LABEL},
    {"menu.insert", MAIN_WINDOW_LABEL}, {"menu.append", MAIN_WINDOW_LABEL}, {"menu.prepend", MAIN_WINDOW_LABEL}, {"menu.remove", MAIN_WINDOW_LABEL},
    {"menu.remove_at", MAIN_WINDOW_LABEL}, {"menu.popup", MAIN_WINDOW_LABEL}, {"menu.is_checked", MAIN_WINDOW_LABEL}, {"menu.set_checked", MAIN_WINDOW_LABEL},
    {"menu.is_enabled", MAIN_WINDOW_LABEL}, {"menu.set_enabled", MAIN_WINDOW_LABEL}, {"menu.text", MAIN_WINDOW_LABEL}, {"menu.set_text", MAIN_WINDOW_LABEL},
    {"menu.set_icon", MAIN_WINDOW_LABEL}, {"menu.set_accelerator", MAIN_WINDOW_LABEL}, {"menu.set_as_app_menu", MAIN_WINDOW_LABEL},
    {"menu.set_as_window_menu", MAIN_WINDOW_LABEL}, {"menu.set_as_help_menu", MAIN_WINDOW_LABEL},
    // paths
    {"path.basename", MAIN_WINDOW_LABEL}, {"path.dirname", MAIN_WINDOW_LABEL}, {"path.extname", MAIN_WINDOW_LABEL}, {"path.is_absolute", MAIN_WINDOW_LABEL},
    {"path.join", MAIN_WINDOW_LABEL}, {"path.normalize", MAIN_WINDOW_LABEL}, {"path.resolve", MAIN_WINDOW_LABEL}, {"path.resolve_directory", MAIN_WINDOW_LABEL},
    {"path.app_data_dir", MAIN_WINDOW_LABEL}, {"path.document_dir", MAIN_WINDOW_LABEL},
    // process
    {"process.relaunch", MAIN_WINDOW_LABEL},
    // resources
    {"resources.close", MAIN_WINDOW_LABEL},
    // opening with the system handler
    {"opener.open", MAIN_WINDOW_LABEL},
    // tray icon
    {"tray.new", MAIN_WINDOW_LABEL}, {"tray.get_by_id", MAIN_WINDOW_LABEL}, {"tray.remove_by_id", MAIN_WINDOW_LABEL}, {"tray.set_icon", MAIN_WINDOW_LABEL},
    {"tray.set_icon_as_template", MAIN_WINDOW_LABEL}, {"tray.set_menu", MAIN_WINDOW_LABEL}, {"tray.set_show_menu_on_left_click", MAIN_WINDOW_LABEL},
    {"tray.set_temp_dir_path", MAIN_WINDOW_LABEL}, {"tray.set_title", MAIN_WINDOW_LABEL}, {"tray.set_tooltip", MAIN_WINDOW_LABEL},
    {"tray.set_visible", MAIN_WINDOW_LABEL},
    // self-updater
    {"updater.check", MAIN_WINDOW_LABEL}, {"updater.download", MAIN_WINDOW_LABEL}, {"updater.install", MAIN_WINDOW_LABEL},
    {"updater.download_and_install", MAIN_WINDOW_LABEL},
    // web view
    {"webview.get_all_webviews", MAIN_WINDOW_LABEL}, {"webview.internal_toggle_devtools", MAIN_WINDOW_LABEL},
    {"webview.set_zoom", MAIN_WINDOW_LABEL}, {"webview.position", MAIN_WINDOW_LABEL}, {"webview.size", MAIN_WINDOW_LABEL},
    // window state
    {"window_state.filename", MAIN_WINDOW_LABEL}, {"window_state.restore_state", MAIN_WINDOW_LABEL}, {"window_state.save_state", MAIN_WINDOW_LABEL},
    // window: queries
    {"window.available_monitors", MAIN_WINDOW_LABEL}, {"window.current_monitor", MAIN_WINDOW_LABEL}, {"window.primary_monitor", MAIN_WINDOW_LABEL},
    {"window.cursor_position", MAIN_WINDOW_LABEL}, {"window.inner_position", MAIN_WINDOW_LABEL}, {"window.outer_position", MAIN_WINDOW_LABEL},
    {"window.inner_size", MAIN_WINDOW_LABEL}, {"window.outer_size", MAIN_WINDOW_LABEL}, {"window.scale_factor", MAIN_WINDOW_LABEL},
    {"window.theme", MAIN_WINDOW_LABEL}, {"window.title", MAIN_WINDOW_LABEL}, {"window.is_always_on_top", MAIN_WINDOW_LABEL},
    {"window.is_closable", MAIN_WINDOW_LABEL}, {"window.is_decorated", MAIN_WINDOW_LABEL}, {"window.is_enabled", MAIN_WINDOW_LABEL},
    {"window.is_focused", MAIN_WINDOW_LABEL}, {"window.is_fullscreen", MAIN_WINDOW_LABEL}, {"window.is_maximizable", MAIN_WINDOW_LABEL},
    {"window.is_maximized", MAIN_WINDOW_LABEL}, {"window.is_minimizable", MAIN_WINDOW_LABEL}, {"window.is_minimized", MAIN_WINDOW_LABEL},
    {"window.is_resizable", MAIN_WINDOW_LABEL}, {"window.is_visible", MAIN_WINDOW_LABEL},
    // window: the page's own title bar
    {"window.close", MAIN_WINDOW_LABEL}, {"window.destroy", MAIN_WINDOW_LABEL}, {"window.minimize", MAIN_WINDOW_LABEL}, {"window.set_size", MAIN_WINDOW_LABEL},
    {"window.set_title", MAIN_WINDOW_LABEL}, {"window.start_dragging", MAIN_WINDOW_LABEL}, {"window.toggle_maximize", MAIN_WINDOW_LABEL},
});


// Scheme and authority of a page address ("app://localhost/index.html" -> "app://localhost").
std::string origin_of(std::string_view uri);

// Succeeds when the command may run; otherwise fails with the refusal text for the page.
shell::Result<void> check_permission(std::string_view command, std::string_view window_label,
                                     std::string_view origin);

}  // namespace varnel
