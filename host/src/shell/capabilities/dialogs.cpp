// Native dialogs: messages, open (one or several files, or a folder) and save. What the user
// picks is admitted to the file-system scope before the page hears of it.

#include <gtk/gtk.h>

#include "shell/application.h"
#include "shell/capabilities/command_support.h"
#include "shell/capabilities/dialog_filters.h"
#include "shell/capabilities/services.h"
#include "shell/test_hooks.h"

namespace varnel::shell::caps {
namespace fs = std::filesystem;
namespace {

// One entry of the page's `filters` list. Extensions come without the dot, since any_case_pattern
// puts "*." in front.
struct Filter {
  std::string name;
  std::vector<std::string> extensions;
};

struct FileDialogRequest {
  bool save = false;
  bool directory = false;
  // Kept as the page sent it, even for a save; show_file_dialog and finish each combine it with
  // `!save`, so the two tests must stay in step.
  bool multiple = false;
  std::string title;
  std::vector<Filter> filters;
  std::optional<std::string> default_path;
};

// Holds what the answer needs once show_file_dialog has returned. A scripted answer frees it on
// the spot; a shown dialog passes it to on_response, which frees it.
struct PendingDialog {
  std::shared_ptr<Services> services;
  FileDialogRequest request;
  Invocation invocation;
  GtkFileChooserNative* dialog = nullptr;
};

// The page's answer: null when cancelled, a path, or a list of paths for a multiple choice.
void finish(PendingDialog& pending, const std::vector<std::string>& chosen) {
  FsScope& scope = scope_of(*pending.services);
  for (const auto& path : chosen) {
    if (pending.request.directory) scope.admit_picked_folder(path);
    else scope.admit_picked_file(path);
  }
  if (chosen.empty()) return pending.invocation.resolve(nullptr);
  // The shape of the answer follows the request, not the number of picks: with `multiple`, one
  // chosen file still gives ["/a.txt"], without it the plain string "/a.txt".
  if (pending.request.multiple && !pending.request.save) {
    nlohmann::json list = nlohmann::json::array();
    // File names can hold any bytes but JSON strings must be UTF-8, so only the answer is
    // converted; the scope was given the path unchanged.
    for (const auto& p : chosen) list.push_back(valid_utf8(p));
    return pending.invocation.resolve(list);
  }
  pending.invocation.resolve(valid_utf8(chosen.front()));
}

// Ends a shown dialog. Any response other than accept leaves `chosen` empty, which finish answers
// with null.
void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Takes back the ownership released in show_file_dialog, so the request is freed on every way
  // out. The handler must therefore run once per dialog.
  std::unique_ptr<PendingDialog> pending(static_cast<PendingDialog*>(data));
  std::vector<std::string> chosen;
  if (response == GTK_RESPONSE_ACCEPT) {
    // GTK gives the caller both the list and its strings: each name is copied before it is freed,
    // and the list cells go last.
    GSList* files = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* it = files; it != nullptr; it = it->next) {
      chosen.emplace_back(static_cast<char*>(it->data));
      g_free(it->data);
    }
    g_slist_free(files);
  }
  // Drops the reference obtained from gtk_file_chooser_native_new; nothing after this line uses
  // the dialog.
  g_object_unref(dialog);
  finish(*pending, chosen);
}

// Sets the starting place. For a save with "/home/ada/new.txt", where the folder exists and the
// file doesn't, the dialog opens in /home/ada with "new.txt" as the suggested name. An existing
// folder is opened itself, and an open dialog preselects the path only if it exists.
void apply_default_path(GtkFileChooser* chooser, const FileDialogRequest& request) {
  if (!request.default_path || request.default_path->empty()) return;
  const fs::path path(*request.default_path);
  std::error_code ec;
  // The `ec` overloads report an unreadable or missing path as false instead of throwing, so a bad
  // default only leaves the dialog at its own starting place.
  if (fs::is_directory(path, ec)) {
    gtk_file_chooser_set_current_folder(chooser, path.c_str());
    return;
  }
  if (path.has_parent_path() && fs::is_directory(path.parent_path(), ec)) {
    gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
  }
  if (request.save && path.has_filename()) {
    gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
  } else if (fs::exists(path, ec)) {
    gtk_file_chooser_set_filename(chooser, path.c_str());
  }
}

// Answers the call later through on_response, or at once when a scripted answer is set and the
// real dialog isn't to be driven. The invocation is copied into the pending state because `inv`
// belongs to the caller.
void show_file_dialog(const CallContext& call, std::shared_ptr<Services> services, Invocation& inv,
                      FileDialogRequest request) {
  auto pending = std::make_unique<PendingDialog>(PendingDialog{services, std::move(request), inv, nullptr});
  const auto scripted = test_hooks::next_dialog_answer();
  // Goes through finish as a real choice does, so scripted paths are admitted to the scope too.
  if (scripted && !scripted->drive_real_dialog) return finish(*pending, scripted->chosen);
  const FileDialogRequest& r = pending->request;
  const GtkFileChooserAction action = r.save        ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : r.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                    : GTK_FILE_CHOOSER_ACTION_OPEN;
  // Without an application there is no parent window, and the dialog is shown on its own.
  GtkWindow* parent = call.app ? call.app->window(call.window_label) : nullptr;
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(r.title.empty() ? nullptr : r.title.c_str(), parent, action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // Keeps the choice to local files, because on_response asks for file names and a remote location
  // may have none.
  gtk_file_chooser_set_local_only(chooser, TRUE);
  gtk_file_chooser_set_select_multiple(chooser, r.multiple && !r.save);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  for (const Filter& f : r.filters) {
    gtk_file_chooser_add_filter(chooser, new_any_case_filter(f.name, f.extensions));  // takes the floating reference
  }
  apply_default_path(chooser, r);
  // From here the signal handler owns the pending state; release() keeps the unique_ptr from
  // freeing it when this function returns.
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), pending.release());
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
  if (scripted) test_hooks::drive_file_dialog(scripted->chosen, r.save);
}

// Reads {title, filters, defaultPath, multiple, directory}; rejects the call on bad input.
std::optional<FileDialogRequest> read_request(Invocation& inv, bool save) {
  FileDialogRequest r;
  r.save = save;
  bool ok = true;
  // `ok` tells a title that was left out, which is fine, from a bad one, which ends the call.
  if (auto title = optional_string_arg(inv, "title", &ok); ok && title) r.title = *title;
  if (!ok) return std::nullopt;
  r.default_path = optional_string_arg(inv, "defaultPath", &ok);
  if (!ok) return std::nullopt;
  const auto multiple = optional_bool_arg(inv, "multiple", false);
  if (!multiple) return std::nullopt;
  const auto directory = optional_bool_arg(inv, "directory", false);
  if (!directory) return std::nullopt;
  r.multiple = *multiple;
  // A save always names a file, so `directory` is dropped here; finish relies on this to admit a
  // saved path as a file and not as a folder.
  r.directory = *directory && !save;
  // Arguments that aren't an object are treated like an object without `filters`; null counts as
  // absent too.
  const auto it = inv.args.is_object() ? inv.args.find("filters") : inv.args.end();
  if (it != inv.args.end() && !it->is_null()) {
    auto bad = [&] {
      reject_invalid(inv, "filters", "expected a list of {name, extensions}");
      return std::nullopt;
    };
    if (!it->is_array()) return bad();
    for (const auto& f : *it) {
      // The order matters: `f` is const, and indexing a const JSON object with a missing key is
      // undefined, so contains() must come before each lookup.
      if (!f.is_object() || !f.contains("name") || !f["name"].is_string() || !f.contains("extensions") ||
          !f["extensions"].is_array())
        return bad();
      Filter filter{f["name"].get<std::string>(), {}};
      for (const auto& e : f["extensions"]) {
        if (!e.is_string()) return bad();
        filter.extensions.push_back(e.get<std::string>());
      }
      r.filters.push_back(std::move(filter));
    }
  }
  return r;
}

// Every response, including closing the window, resolves with null. The invocation is the heap
// copy made in `dialog.message` and is freed here.
void on_message_response(GtkDialog* dialog, gint, gpointer data) {
  std::unique_ptr<Invocation> inv(static_cast<Invocation*>(data));
  gtk_widget_destroy(GTK_WIDGET(dialog));
  inv->resolve(nullptr);
}

}  // namespace

void add_dialog_commands(Capability& capability, std::shared_ptr<Services> services) {
  add_command(capability, "dialog.open", [services](const CallContext& call, Invocation& inv) {
    auto request = read_request(inv, false);
    if (request) show_file_dialog(call, services, inv, std::move(*request));
  });
  add_command(capability, "dialog.save", [services](const CallContext& call, Invocation& inv) {
    auto request = read_request(inv, true);
    if (request) show_file_dialog(call, services, inv, std::move(*request));
  });
  add_command(capability, "dialog.message", [](const CallContext& call, Invocation& inv) {
    const auto message = string_arg(inv, "message");
    if (!message) return;
    bool ok = true;
    const auto title = optional_string_arg(inv, "title", &ok);
    if (!ok) return;
    const auto kind = optional_string_arg(inv, "kind", &ok);
    if (!ok) return;
    // A `kind` that is absent or not listed below falls back to an information message.
    GtkMessageType type = GTK_MESSAGE_INFO;
    if (kind == "warning") type = GTK_MESSAGE_WARNING;
    else if (kind == "error") type = GTK_MESSAGE_ERROR;
    // Comes after the argument checks, so bad arguments are treated the same with scripted dialogs
    // as with real ones.
    if (test_hooks::message_dialogs_scripted()) return inv.resolve(nullptr);
    GtkWindow* parent = call.app ? call.app->window(call.window_label) : nullptr;
    // The text goes through "%s" because this parameter is a printf format: a message such as
    // "100% done" would otherwise be read as a conversion.
    GtkWidget* dialog = gtk_message_dialog_new(parent, static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT), type,
                                               GTK_BUTTONS_OK, "%s", message->c_str());
    if (title) gtk_window_set_title(GTK_WINDOW(dialog), title->c_str());
    g_signal_connect(dialog, "response", G_CALLBACK(on_message_response), new Invocation(inv));
    gtk_widget_show(dialog);
  });
}

}  // namespace varnel::shell::caps
