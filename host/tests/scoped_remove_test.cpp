#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "fs_scope.h"
#include "shell/scoped_remove.h"
#include "test_files.h"

namespace varnel::shell {
namespace {
namespace fs = std::filesystem;

// Every file and folder below `root`, links not followed, as relative paths.
std::vector<std::string> tree(const fs::path& root) {
  std::vector<std::string> names;
  for (fs::recursive_directory_iterator it(root), end; it != end; ++it) {
    names.push_back(fs::relative(it->path(), root).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class ScopedRemove : public ::testing::Test {
 protected:
  void SetUp() override {
    home = testing_support::fresh_test_dir("varnel-remove");
    app_data = home / "data" / "com.orvik.varnel.desktop";
    fs::create_directories(app_data / "autosave");
    fs::create_directories(app_data / "webview" / "localstorage");
    fs::create_directories(home / "Documents");
    fs::create_directories(home / "projects" / "old");
    fs::create_directories(home / "meshes" / "textures");
    fs::create_directories(home / "outside" / "deep");
    for (const auto& f : {home / "projects" / "chair.tarvo4", home / "projects" / "table.tarvo4",
                          home / "projects" / "old" / "bench.tarvo4", home / "meshes" / "model.obj",
                          home / "meshes" / "model.mtl", home / "meshes" / "textures" / "oak.png",
                          home / "outside" / "deep" / "keep.txt", app_data / "autosave" / "1.tarvo4",
                          app_data / "webview" / "localstorage" / "page.sqlite3"}) {
      std::ofstream(f) << "x";
    }
  }
  void TearDown() override { fs::remove_all(home); }

  fs::path home, app_data;
};

// A folder goes only when the scope admits every entry below it; otherwise nothing is deleted.
TEST_F(ScopedRemove, RecursiveRemoveOnlyOfWhatIsWhollyInScope) {
  FsScope scope(app_data, home / "Documents");
  scope.protect_storage(app_data / "webview");
  scope.admit_picked_file(home / "projects" / "chair.tarvo4");      // picked in a dialog
  scope.admit_picked_file(home / "meshes" / "model.obj");           // an imported mesh
  scope.admit(home / "projects" / "old", FsScope::Kind::File, true);  // a folder on the command line
  const auto before = tree(home);

  const struct {
    fs::path path;
    bool recursive;
  } refused[] = {
      {home / "projects", true},             // the picked file's folder
      {home / "projects", false},
      {home / "meshes", true},               // the mesh's folder
      {home / "meshes" / "textures", true},  // a folder beside the mesh
      {home / "meshes" / "model.mtl", false},  // a file beside it: to read only
      {home / "projects" / "old", true},     // the command-line folder: its contents were never chosen
      {app_data, true},                      // holds the host's record
      {app_data / ".host", true},
      {app_data / "webview", true},          // the web view's storage
      {home / "outside", true},
  };
  for (const auto& row : refused) {
    const auto removed = remove_in_scope(scope, row.path.string(), row.recursive);
    ASSERT_FALSE(removed.ok()) << row.path;
    EXPECT_NE(removed.error().find("not allowed"), std::string::npos) << removed.error();
  }
  EXPECT_EQ(tree(home), before);
  EXPECT_TRUE(fs::exists(scope.record_path()));

  // What lies wholly in the scope goes.
  EXPECT_TRUE(remove_in_scope(scope, (app_data / "autosave").string(), true).ok());
  EXPECT_FALSE(fs::exists(app_data / "autosave"));
  EXPECT_TRUE(remove_in_scope(scope, (home / "projects" / "chair.tarvo4").string(), false).ok());
  EXPECT_FALSE(fs::exists(home / "projects" / "chair.tarvo4"));
  // After a restart the remembered folder is still only looked at.
  FsScope next_run(app_data, home / "Documents");
  EXPECT_FALSE(remove_in_scope(next_run, (home / "projects").string(), true).ok());
  EXPECT_TRUE(fs::exists(home / "projects" / "table.tarvo4"));
}

// A link planted in a folder being removed goes itself; what it points to stays, even when the
// link points at the host's record or a folder outside the scope.
TEST_F(ScopedRemove, LinkInsideARemovedFolderIsNotFollowed) {
  FsScope scope(app_data, home / "Documents");
  scope.admit_picked_folder(home / "work");
  fs::create_directories(home / "work" / "sub");
  std::ofstream(home / "work" / "sub" / "part.json") << "x";
  fs::create_directory_symlink(home / "outside", home / "work" / "sub" / "to-outside");
  fs::create_symlink(home / "outside" / "deep" / "keep.txt", home / "work" / "to-file");
  scope.admit_picked_file(home / "projects" / "chair.tarvo4");  // writes the host's record
  fs::create_directory_symlink(app_data / ".host", home / "work" / "to-record");

  EXPECT_TRUE(remove_in_scope(scope, (home / "work").string(), true).ok());
  EXPECT_FALSE(fs::exists(fs::symlink_status(home / "work")));
  EXPECT_EQ(tree(home / "outside"), (std::vector<std::string>{"deep", "deep/keep.txt"}));
  EXPECT_TRUE(fs::exists(scope.record_path()));
}

// A folder admitted as a whole whose link leads out of the scope: removing the link is fine,
// removing through it is not.
TEST_F(ScopedRemove, PathThroughALinkIsCheckedWhereItLeads) {
  FsScope scope(app_data, home / "Documents");
  scope.admit_picked_folder(home / "work");
  fs::create_directories(home / "work");
  fs::create_directory_symlink(home / "outside", home / "work" / "to-outside");
  EXPECT_FALSE(remove_in_scope(scope, (home / "work" / "to-outside" / "deep").string(), true).ok());
  EXPECT_TRUE(fs::exists(home / "outside" / "deep" / "keep.txt"));
  EXPECT_TRUE(remove_in_scope(scope, (home / "work" / "to-outside").string(), true).ok());
  EXPECT_TRUE(fs::exists(home / "outside" / "deep" / "keep.txt"));
}

}  // namespace
}  // namespace varnel::shell
