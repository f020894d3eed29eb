/*
 * Hands one shared Services object to the commands and start-up work of the capabilities, and
 * resolves the folders derived from the application's identifier. attach_commands creates the
 * object and picks each capability's command function by name. It also wraps each init, so that
 * the application pointer is stored before the capability's own start-up runs. The scope and the
 * file queue are made at first use and reused from then on; neither accessor takes a lock.
 */
#include "shell/capabilities/services.h"

#include <glib.h>

#include "host_config.h"
#include "shell/application.h"
#include "shell/webview_storage.h"

namespace varnel::shell::caps {
namespace fs = std::filesystem;

fs::path app_data_dir(std::string_view identifier) {
  return fs::path(g_get_user_data_dir()) / std::string(identifier);
}

fs::path app_config_dir(std::string_view identifier) {
  return fs::path(g_get_user_config_dir()) / std::string(identifier);
}

fs::path document_dir() {
  // GLib returns null when no documents folder is configured, hence the fallback below the home
  // folder.
  if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS)) return dir;
  return fs::path(g_get_home_dir()) / "Documents";
}

FsScope& scope_of(Services& services) {
  if (!services.scope) {
    // Before an init has stored the application, the compiled-in configuration supplies the
    // identifier. Whichever identifier is used at the first call stays in force, because the scope
    // is made only once.
    const std::string_view identifier =
        services.app != nullptr ? services.app->context().config.identifier : HOST_CONFIG.identifier;
    services.scope = std::make_unique<FsScope>(app_data_dir(identifier), document_dir());
    // Both web-view folders are registered before the scope is first handed out, so no caller gets
    // it without them.
    services.scope->protect_storage(webview_data_dir(identifier));
    services.scope->protect_storage(webview_cache_dir(identifier));
  }
  return *services.scope;
}

BackgroundQueue& file_queue_of(Services& services) {
  if (!services.file_queue) services.file_queue = std::make_unique<BackgroundQueue>();
  return *services.file_queue;
}

void attach_commands(std::vector<Capability>& capabilities) {
  auto services = std::make_shared<Services>();
  for (Capability& capability : capabilities) {
    // Every capability's start-up first makes the application known to the shared state.
    if (capability.name == "dialogs") add_dialog_commands(capability, services);
    else if (capability.name == "file-system") add_file_system_commands(capability, services);
    else if (capability.name == "opener") add_opener_commands(capability, services);
    else if (capability.name == "clipboard") add_clipboard_commands(capability, services);
    else if (capability.name == "window-decoration") add_window_decoration(capability, services);
    else if (capability.name == "window-state") add_window_state_commands(capability, services);
    else if (capability.name == "command-line") add_command_line_commands(capability, services);
    else if (capability.name == "updater") add_updater_commands(capability, services);
    else if (capability.name == "process") add_process_commands(capability, services);
    // The original init is taken out first because the wrapper assigned next replaces it. A
    // capability without one still succeeds, after storing the application.
    auto own_init = std::move(capability.init);
    capability.init = [services, own_init](Application& app) -> Result<void> {
      services->app = &app;
      return own_init ? own_init(app) : Result<void>{};
    };
  }
}

}  // namespace varnel::shell::caps
