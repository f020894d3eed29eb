// Built twice: with VARNEL_TEST_HOOKS into the test build, without it into the shipped program.
#include "shell/test_hooks.h"

#ifdef VARNEL_TEST_HOOKS

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shell/atomic_file.h"
#include "shell/capabilities/updater.h"

namespace varnel::shell::test_hooks {
namespace fs = std::filesystem;
namespace {

const char* env(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

// Drives the real GTK file chooser: selects the answer (or types the name for a save) and
// presses its accept button.
struct DialogDriver {
  std::vector<std::string> answer;
  bool save;
  bool selected = false;
  int ticks = 0;
};

GtkFileChooserDialog* shown_chooser() {
  GtkFileChooserDialog* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* it = toplevels; it; it = it->next) {
    if (GTK_IS_FILE_CHOOSER_DIALOG(it->data) && gtk_widget_get_visible(GTK_WIDGET(it->data))) {
      found = GTK_FILE_CHOOSER_DIALOG(it->data);
    }
  }
  g_list_free(toplevels);
  return found;
}

gboolean drive_tick(gpointer data) {
  auto* driver = static_cast<DialogDriver*>(data);
  if (++driver->ticks > 600) return G_SOURCE_REMOVE;  // gave up: the test times out
  GtkFileChooserDialog* dialog = shown_chooser();
  if (dialog == nullptr) return G_SOURCE_CONTINUE;
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  if (driver->answer.empty()) {
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    return G_SOURCE_REMOVE;
  }
  if (!driver->selected) {
    driver->selected = true;
    if (driver->save) {
      const fs::path target(driver->answer.front());
      gtk_file_chooser_set_current_folder(chooser, target.parent_path().c_str());
      gtk_file_chooser_set_current_name(chooser, target.filename().c_str());
    } else {
      gtk_file_chooser_set_current_folder(chooser, fs::path(driver->answer.front()).parent_path().c_str());
      for (const auto& path : driver->answer) gtk_file_chooser_select_filename(chooser, path.c_str());
    }
    return G_SOURCE_CONTINUE;
  }
  // The chooser loads folders in the background; accept once it shows the choice.
  std::vector<std::string> chosen;
  GSList* files = gtk_file_chooser_get_filenames(chooser);
  for (GSList* it = files; it; it = it->next) {
    chosen.emplace_back(static_cast<char*>(it->data));
    g_free(it->data);
  }
  g_slist_free(files);
  std::sort(chosen.begin(), chosen.end());
  std::vector<std::string> wanted = driver->answer;
  std::sort(wanted.begin(), wanted.end());
  if (chosen != wanted) {
    // A folder change drops a selection made before the folder had loaded: select again.
    if (!driver->save && driver->ticks % 5 == 0) {
      for (const auto& path : driver->answer) gtk_file_chooser_select_filename(chooser, path.c_str());
    }
    return G_SOURCE_CONTINUE;
  }
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  return G_SOURCE_REMOVE;
}

}  // namespace

void override_updater_settings(UpdaterSettings& s) {
  if (const char* v = env("VARNEL_TEST_UPDATER_ENDPOINT")) s.endpoints = {v};
  if (const char* v = env("VARNEL_TEST_UPDATER_PUBKEY")) s.public_key = v;
  if (const char* v = env("VARNEL_TEST_UPDATER_CA")) s.ca_file = v;
  if (const char* v = env("VARNEL_TEST_UPDATER_INSTALL_DIR")) s.install_dir = v;
}

// The answers are a JSON list in a file: the first entry (null, a path or a list of paths)
// answers the next dialog and is then taken off the list. With VARNEL_TEST_DIALOG_DRIVE=1 the
// answer is picked in the real dialog.
std::optional<DialogAnswer> next_dialog_answer() {
  const char* file = env("VARNEL_TEST_DIALOG_ANSWERS");
  if (file == nullptr) return std::nullopt;
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  auto answers = nlohmann::json::parse(text.str(), nullptr, false);
  if (answers.is_discarded() || !answers.is_array() || answers.empty()) return std::nullopt;
  const nlohmann::json answer = answers.front();
  answers.erase(answers.begin());
  (void)write_file_atomically(file, answers.dump());
  DialogAnswer scripted;
  if (answer.is_string()) scripted.chosen.push_back(answer.get<std::string>());
  if (answer.is_array()) {
    for (const auto& p : answer) {
      if (p.is_string()) scripted.chosen.push_back(p.get<std::string>());
    }
  }
  const char* drive = std::getenv("VARNEL_TEST_DIALOG_DRIVE");
  scripted.drive_real_dialog = drive != nullptr && std::string_view(drive) == "1";
  return scripted;
}

void drive_file_dialog(std::vector<std::string> chosen, bool save) {
  g_timeout_add_full(G_PRIORITY_DEFAULT, 50, drive_tick, new DialogDriver{std::move(chosen), save},
                     [](gpointer p) { delete static_cast<DialogDriver*>(p); });
}

bool message_dialogs_scripted() { return std::getenv("VARNEL_TEST_DIALOG_ANSWERS") != nullptr; }

void log_inset(GtkWindow* window, float x, float y) {
  const char* log = env("VARNEL_TEST_INSET_LOG");
  if (log == nullptr) return;
  int width = 0, height = 0;
  gtk_window_get_size(window, &width, &height);
  std::ofstream(log, std::ios::app) << "inset " << x << " " << y << " " << width << "x" << height << "\n";
}

bool record_opened(const std::string& uri) {
  const char* log = env("VARNEL_TEST_OPENER_LOG");
  if (log == nullptr) return false;
  std::ofstream(log, std::ios::app) << uri << "\n";
  return true;
}

}  // namespace varnel::shell::test_hooks

#else

namespace varnel::shell::test_hooks {

void override_updater_settings(UpdaterSettings&) {}
std::optional<DialogAnswer> next_dialog_answer() { return std::nullopt; }
void drive_file_dialog(std::vector<std::string>, bool) {}
bool message_dialogs_scripted() { return false; }
void log_inset(GtkWindow*, float, float) {}
bool record_opened(const std::string&) { return false; }

}  // namespace varnel::shell::test_hooks

#endif
