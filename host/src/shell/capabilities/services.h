#pragma once
// State the capabilities share for the life of the application: the file-system scope, the
// queue of file reads and writes, the window-state keeper and the updater's pending update. Made once, before the capabilities
// are registered, and handed to each of them.

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fs_scope.h"
#include "shell/background_queue.h"
#include "shell/file_parts.h"
#include "shell/capabilities/updater.h"
#include "shell/capability.h"

namespace varnel::shell::caps {

struct WindowStateKeeper;

struct Services {
  Application* app = nullptr;              // set by the first capability's init
  std::unique_ptr<FsScope> scope;          // made once the identifier is known
  // File contents are read and written here, one call after the other, so that a read sees the
  // writes called before it and the window keeps painting. Made on the main thread at first use.
  std::unique_ptr<BackgroundQueue> file_queue;
  // The parts of large writes sent in several requests; touched on the file queue's thread only.
  std::shared_ptr<FileParts> file_parts = std::make_shared<FileParts>();
  std::shared_ptr<WindowStateKeeper> window_state;
  std::optional<UpdateManifest> pending_update;  // the last update that `check` found
  bool update_in_progress = false;
};

// Folders the shell resolves from the application's identifier.
std::filesystem::path app_data_dir(std::string_view identifier);
std::filesystem::path app_config_dir(std::string_view identifier);
std::filesystem::path document_dir();

// Makes the scope on first use (the data folder, documents and the host's record).
FsScope& scope_of(Services& services);

// Makes the file queue on first use; called on the main thread.
BackgroundQueue& file_queue_of(Services& services);

// Fills the commands and start-up work of the nine capabilities of HOST_CAPABILITIES, by name.
void attach_commands(std::vector<Capability>& capabilities);
// The commands every window has: application information, paths, window queries and the title
// bar's actions, web-view zoom.
Capability core_capability();

// The capabilities, one file each.
void add_dialog_commands(Capability& capability, std::shared_ptr<Services> services);
void add_file_system_commands(Capability& capability, std::shared_ptr<Services> services);
void add_opener_commands(Capability& capability, std::shared_ptr<Services> services);
void add_clipboard_commands(Capability& capability, std::shared_ptr<Services> services);
void add_window_decoration(Capability& capability, std::shared_ptr<Services> services);
void add_window_state_commands(Capability& capability, std::shared_ptr<Services> services);
void add_command_line_commands(Capability& capability, std::shared_ptr<Services> services);
void add_updater_commands(Capability& capability, std::shared_ptr<Services> services);
void add_process_commands(Capability& capability, std::shared_ptr<Services> services);

// The address the opener hands to the system for `target`, or the refusal.
Result<std::string> opener_target(const std::string& target, FsScope& scope);

// Saves the window state now (before a relaunch, on close).
void save_window_state(Services& services);

}  // namespace varnel::shell::caps
