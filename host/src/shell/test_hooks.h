#pragma once
// Hooks for the host's tests: scripted dialog answers, the updater's test server and key, logs of
// what the window and the opener did. Only the test build (VARNEL_TEST_HOOKS) has them; in the
// shipped program every hook does nothing and the test environment's names are not in it.

#include <gtk/gtk.h>

#include <optional>
#include <string>
#include <vector>

namespace varnel::shell {
struct UpdaterSettings;
}

namespace varnel::shell::test_hooks {

// Points the updater at the test's own server, key, certificate and installation folder.
void override_updater_settings(UpdaterSettings& settings);

// The answer a test scripted for the next file dialog, taken off its list; nothing when none is.
struct DialogAnswer {
  std::vector<std::string> chosen;  // empty: cancelled
  bool drive_real_dialog = false;   // picked in the real dialog, as a user would, not answered directly
};
std::optional<DialogAnswer> next_dialog_answer();

// Picks `chosen` in the file dialog being shown and accepts it (cancels it when empty).
void drive_file_dialog(std::vector<std::string> chosen, bool save);

// True when message dialogs are answered at once instead of being shown.
bool message_dialogs_scripted();

// Notes one application of the title-bar button inset to `window`.
void log_inset(GtkWindow* window, float x, float y);

// True when the test took note of `uri` instead of having it opened.
bool record_opened(const std::string& uri);

}  // namespace varnel::shell::test_hooks
