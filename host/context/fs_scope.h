#pragma once
// The set of paths the page's file-system commands may touch.
//
// Parts: (1) the application's data folder, (2) "varnel-v4" in the documents folder, (3) files and
// folders the user picked in a dialog during this run, (4) paths the user chose before (picked
// files and folders, the command-line file, and to look at only, the folders they were in),
// re-admitted at start from the host's own record in the data folder, never from what the page
// claims, and (5) to read only, the files beside an imported mesh file. The host's record and the
// web view's storage stay out of the page's reach for removing and replacing, also as part of a
// folder that holds them.

#include <array>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varnel {

inline constexpr const char* FS_SCOPE_DOCUMENTS_SUBFOLDER = "varnel-v4";

// The parts of the scope, as data; FsScope below holds them for one run.
enum class FsScopePart { AppData, Documents, Picked, Remembered, MeshSiblings };
struct FsScopePartSpec {
  FsScopePart part;
  std::string_view paths;
};
inline constexpr std::array<FsScopePartSpec, 5> FS_SCOPE{{
    {FsScopePart::AppData, "$APPDATA/**"},
    {FsScopePart::Documents, "$DOCUMENT/varnel-v4/**"},
    {FsScopePart::Picked, "files picked in open and save dialogs; folders picked, with everything below"},
    {FsScopePart::Remembered, "the command-line file and the paths of part 3 from earlier runs, from the host's record"},
    {FsScopePart::MeshSiblings, "the files beside an imported mesh file"},
}};
// What a command does with a path; some parts of the scope admit only some of these.
enum class FsAccess {
  Look,    // exists, status, folder listing
  Read,    // a file's contents, also when handed to the system's handler
  Create,  // making a folder
  Write,   // creating or replacing a file
  Remove,  // removing the entry; a folder's contents are checked entry by entry
};

// The host's own files in the data folder; the page can neither read nor write them.
inline constexpr const char* FS_SCOPE_PRIVATE_FOLDER = ".host";
inline constexpr const char* FS_SCOPE_RECORD_FILE = "fs-scope-record.json";
inline constexpr size_t FS_SCOPE_RECORD_LIMIT = 500;

class FsScope {
 public:
  enum class Kind {
    File,      // the path itself
    Folder,    // the folder and everything below it
    Dir,       // the folder itself, to look at only (exists, status, listing), not its contents
    Siblings,  // the regular files directly inside the folder, to look at and read only
  };
  struct Entry {
    std::filesystem::path path;  // resolved form
    Kind kind;
  };

  // app_data_dir: the application's data folder; documents_dir: the user's documents folder.
  // The record of chosen paths lives in the data folder and is read back here.
  FsScope(std::filesystem::path app_data_dir, std::filesystem::path documents_dir);

  // Admits a path the user chose; `remember` also keeps it in the record for the next start.
  void admit(const std::filesystem::path& path, Kind kind, bool remember);
  // A file picked in a dialog: the file, its folder as a remembered place, and for a mesh file
  // the files beside it (material and texture files it names).
  void admit_picked_file(const std::filesystem::path& path);
  void admit_picked_folder(const std::filesystem::path& path);

  // A folder where the web view keeps the page's storage: the page may look into it but never
  // make, replace or remove anything there, nor remove or replace a folder that holds it.
  void protect_storage(const std::filesystem::path& folder);

  // The resolved path when the scope admits `access` to it (symbolic links followed), else nothing.
  std::optional<std::filesystem::path> check(const std::string& path, FsAccess access) const;
  // Like check, but the last component is not followed: for removing a link itself.
  std::optional<std::filesystem::path> check_entry(const std::string& path, FsAccess access) const;

  std::vector<Entry> admitted() const;
  std::filesystem::path record_path() const;
  std::filesystem::path private_folder() const;

  // Absolute, with every symbolic link of the existing part resolved and ".." applied.
  static std::optional<std::filesystem::path> resolve(const std::string& path);

 private:
  bool inside(const std::filesystem::path& resolved, FsAccess access) const;
  void load_record();
  void save_record() const;

  std::filesystem::path app_data_dir_;
  std::filesystem::path documents_scope_;
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> storage_;  // the web view's folders
  std::vector<Entry> session_;   // admitted during this run or re-admitted from the record
  std::vector<Entry> record_;    // what is kept for the next start, oldest first
};

// Whether `path` equals `root` or lies below it, comparing whole components.
bool path_within(const std::filesystem::path& path, const std::filesystem::path& root);

}  // namespace varnel
