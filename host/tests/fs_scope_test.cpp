#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "fs_scope.h"
#include "shell/atomic_file.h"
#include "test_files.h"

namespace varnel {
namespace {
namespace fs = std::filesystem;

class FsScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = testing_support::fresh_test_dir("varnel-scope");
    app_data = home / "data" / "com.orvik.varnel.desktop";
    documents = home / "Documents";
    fs::create_directories(app_data / "autosave");
    fs::create_directories(documents / "varnel-v4" / "exports");
    fs::create_directories(home / "projects" / "chair");
    for (const auto& f : {home / "secret.txt", home / "projects" / "table.tarvo4", home / "projects" / "chair" / "a.tarvo4",
                          home / "projects" / "chair" / "model.obj", home / "projects" / "chair" / "model.mtl",
                          documents / "other.txt", app_data / "autosave" / "1.tarvo4"}) {
      std::ofstream(f) << "x";
    }
    fs::create_symlink(home / "secret.txt", documents / "varnel-v4" / "escape-link");
    fs::create_directory_symlink(home / "projects", documents / "varnel-v4" / "dir-link");
  }
  void TearDown() override { fs::remove_all(home); }

  void expect_table(const FsScope& scope, const std::vector<std::pair<fs::path, bool>>& table) {
    for (const auto& [path, inside] : table) {
      EXPECT_EQ(scope.check(path.string(), FsAccess::Look).has_value(), inside) << path;
    }
  }

  fs::path home, app_data, documents;
};

TEST_F(FsScopeTest, FixedPartsAndEscapes) {
  FsScope scope(app_data, documents);
  const auto v4 = documents / "varnel-v4";
  expect_table(scope, {
                          {app_data, true},
                          {app_data / "autosave" / "1.tarvo4", true},
                          {app_data / "new" / "folder" / "file.json", true},  // not there yet
                          {v4, true},
                          {v4 / "exports" / "cut.pdf", true},
                          {documents, false},
                          {documents / "other.txt", false},
                          {home / "secret.txt", false},
                          {v4 / ".." / "other.txt", false},                 // ".." escape
                          {v4 / "exports" / ".." / ".." / "other.txt", false},
                          {v4 / "exports" / ".." / "a.txt", true},          // ".." that stays inside
                          {v4 / "escape-link", false},                      // link to a file outside
                          {v4 / "dir-link" / "table.tarvo4", false},        // link to a folder outside
                          {v4 / "dir-link" / "new.tarvo4", false},
                          {fs::path(documents.string() + "/varnel-v4-other/x"), false},  // prefix of a name
                          {"", false},
                          {"relative/path.txt", false},
                      });
}

TEST_F(FsScopeTest, RecordFolderIsNeverReachable) {
  FsScope scope(app_data, documents);
  scope.admit_picked_file(home / "projects" / "table.tarvo4");
  ASSERT_TRUE(fs::exists(scope.record_path()));
  EXPECT_FALSE(scope.check(scope.record_path().string(), FsAccess::Read));
  EXPECT_FALSE(scope.check((app_data / ".host").string(), FsAccess::Read));
  EXPECT_FALSE(scope.check((app_data / ".host" / "forged.json").string(), FsAccess::Read));
  EXPECT_FALSE(scope.check_entry((app_data / ".host").string(), FsAccess::Remove));
  // Even when the user picked a folder that holds the data folder.
  scope.admit_picked_folder(home);
  EXPECT_TRUE(scope.check((home / "secret.txt").string(), FsAccess::Read));
  EXPECT_FALSE(scope.check(scope.record_path().string(), FsAccess::Read));
}

TEST_F(FsScopeTest, PickedFilesAndFolders) {
  FsScope scope(app_data, documents);
  const auto table = home / "projects" / "table.tarvo4";
  EXPECT_FALSE(scope.check(table.string(), FsAccess::Read));
  scope.admit_picked_file(table);
  expect_table(scope, {
                          {table, true},
                          {home / "projects", true},                       // its folder itself
                          {home / "projects" / "chair" / "a.tarvo4", false},  // but nothing else in it
                          {home / "secret.txt", false},
                      });
  // A mesh file admits the files beside it, not deeper ones.
  scope.admit_picked_file(home / "projects" / "chair" / "model.obj");
  expect_table(scope, {
                          {home / "projects" / "chair" / "model.mtl", true},
                          {home / "projects" / "chair" / "a.tarvo4", true},
                          {home / "projects" / "chair" / "sub" / "x.png", false},
                      });
  // A picked folder admits everything below it.
  scope.admit_picked_folder(home / "projects");
  expect_table(scope, {
                          {home / "projects" / "chair" / "sub" / "x.png", true},
                          {home / "projects" / ".." / "secret.txt", false},
                      });
}

TEST_F(FsScopeTest, SavePathThatDoesNotExistYet) {
  FsScope scope(app_data, documents);
  const auto target = home / "projects" / "new.tarvo4";
  scope.admit_picked_file(target);
  EXPECT_TRUE(scope.check(target.string(), FsAccess::Read));
  std::ofstream(target) << "saved";
  EXPECT_TRUE(scope.check(target.string(), FsAccess::Read));
}

TEST_F(FsScopeTest, RecentFileAtRestartOnlyFromTheHostsRecord) {
  const auto recent = home / "projects" / "table.tarvo4";
  const auto claimed = home / "projects" / "chair" / "a.tarvo4";
  {
    FsScope first_run(app_data, documents);
    first_run.admit_picked_file(recent);
    first_run.admit_picked_folder(home / "projects" / "chair" / "none");  // custom default folder
  }
  FsScope second_run(app_data, documents);
  EXPECT_TRUE(second_run.check(recent.string(), FsAccess::Read));
  EXPECT_TRUE(second_run.check((home / "projects" / "chair" / "none" / "x").string(), FsAccess::Read));
  // A path that only the page claims (it was never chosen through the host) stays outside,
  // even when the page writes it into its own files in the data folder.
  std::ofstream(app_data / "recent.json") << "[\"" << claimed.string() << "\"]";
  FsScope third_run(app_data, documents);
  EXPECT_TRUE(third_run.check(recent.string(), FsAccess::Read));
  EXPECT_FALSE(third_run.check(claimed.string(), FsAccess::Read));
}

TEST_F(FsScopeTest, DamagedRecordIsIgnored) {
  fs::create_directories(app_data / ".host");
  ASSERT_TRUE(write_file_atomically(app_data / ".host" / "fs-scope-record.json", std::string_view("{not json")).ok());
  FsScope scope(app_data, documents);
  EXPECT_TRUE(scope.admitted().empty());
  EXPECT_TRUE(scope.check((app_data / "x").string(), FsAccess::Read));
}

TEST_F(FsScopeTest, RemovingALinkItselfIsAllowedInsideTheScope) {
  FsScope scope(app_data, documents);
  const auto link = documents / "varnel-v4" / "escape-link";
  const auto entry = scope.check_entry(link.string(), FsAccess::Remove);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->filename(), "escape-link");
  EXPECT_FALSE(scope.check_entry((home / "secret.txt").string(), FsAccess::Remove));
  EXPECT_FALSE(scope.check_entry((documents / "varnel-v4" / ".." / "other.txt").string(), FsAccess::Remove));
}

// What each part of the scope admits, access by access: a picked file's folder is only looked
// at, a mesh's folder gives its files to read, and the host's record and the web view's storage
// can be neither removed nor replaced, not even by removing or replacing a folder holding them.
TEST_F(FsScopeTest, AccessByPart) {
  const auto projects = home / "projects";
  const auto chair = projects / "chair";
  const auto webview = app_data / "webview";
  const auto cache = home / "cache" / "com.orvik.varnel.desktop";
  fs::create_directories(chair / "textures");
  fs::create_directories(webview / "localstorage");
  fs::create_directories(cache);
  fs::create_directories(home / "cli-folder" / "inside");
  FsScope scope(app_data, documents);
  scope.protect_storage(webview);
  scope.protect_storage(cache);
  scope.admit_picked_file(projects / "table.tarvo4");  // its folder: "projects", to look at
  scope.admit_picked_file(chair / "model.obj");        // a mesh: the files beside it, to read
  scope.admit(home / "cli-folder", FsScope::Kind::File, true);  // a folder named on the command line
  ASSERT_TRUE(fs::exists(scope.record_path()));

  using A = FsAccess;
  const struct {
    fs::path path;
    FsAccess access;
    bool admitted;
  } table[] = {
      // the picked file itself: everything
      {projects / "table.tarvo4", A::Read, true},
      {projects / "table.tarvo4", A::Write, true},
      {projects / "table.tarvo4", A::Remove, true},
      // its folder: look only
      {projects, A::Look, true},
      {projects, A::Read, false},
      {projects, A::Create, false},
      {projects, A::Write, false},
      {projects, A::Remove, false},
      // a mesh's folder: its files to look at and read, nothing else
      {chair / "model.mtl", A::Look, true},
      {chair / "model.mtl", A::Read, true},
      {chair / "a.tarvo4", A::Read, true},
      {chair / "model.mtl", A::Write, false},
      {chair / "model.mtl", A::Remove, false},
      {chair / "new.png", A::Write, false},
      {chair / "textures", A::Look, false},
      {chair / "textures", A::Remove, false},
      {chair, A::Look, true},
      {chair, A::Remove, false},
      // a folder named on the command line: the entry itself, not what is in it
      {home / "cli-folder", A::Remove, true},
      {home / "cli-folder" / "inside", A::Remove, false},
      // the data folder: its contents, but not the folder that holds the host's record
      {app_data, A::Look, true},
      {app_data, A::Create, true},
      {app_data, A::Remove, false},
      {app_data, A::Write, false},
      {app_data / "autosave", A::Remove, true},
      {app_data / "autosave" / "1.tarvo4", A::Write, true},
      {app_data / ".host", A::Look, false},
      {app_data / ".host", A::Remove, false},
      {scope.record_path(), A::Write, false},
      // the web view's storage: to look at and read only
      {webview, A::Look, true},
      {webview / "localstorage", A::Read, true},
      {webview, A::Remove, false},
      {webview / "localstorage", A::Remove, false},
      {webview / "localstorage" / "x.sqlite3", A::Write, false},
      {webview / "new", A::Create, false},
  };
  for (const auto& row : table) {
    const bool entry = row.access == A::Remove;
    const auto got = entry ? scope.check_entry(row.path.string(), row.access) : scope.check(row.path.string(), row.access);
    EXPECT_EQ(got.has_value(), row.admitted) << row.path << " access " << static_cast<int>(row.access);
  }

  // A folder picked by the user that holds the data folder or the cache: its other contents are
  // the page's, but it cannot be removed or replaced as a whole.
  scope.admit_picked_folder(home);
  EXPECT_TRUE(scope.check_entry((home / "secret.txt").string(), A::Remove));
  EXPECT_TRUE(scope.check_entry((home / "projects").string(), A::Remove));
  for (const auto& holder : {home, home / "data", home / "cache"}) {
    EXPECT_FALSE(scope.check_entry(holder.string(), A::Remove)) << holder;
    EXPECT_FALSE(scope.check(holder.string(), A::Write)) << holder;
    EXPECT_TRUE(scope.check(holder.string(), A::Look)) << holder;
  }
}

TEST_F(FsScopeTest, RememberedFolderAtRestartIsStillOnlyLookedAt) {
  const auto projects = home / "projects";
  { FsScope first_run(app_data, documents); first_run.admit_picked_file(projects / "table.tarvo4"); }
  FsScope second_run(app_data, documents);
  EXPECT_TRUE(second_run.check(projects.string(), FsAccess::Look));
  EXPECT_FALSE(second_run.check_entry(projects.string(), FsAccess::Remove));
  EXPECT_FALSE(second_run.check((projects / "chair" / "a.tarvo4").string(), FsAccess::Read));
  EXPECT_TRUE(second_run.check((projects / "table.tarvo4").string(), FsAccess::Write));
}

TEST(PathWithin, ComparesWholeComponents) {
  EXPECT_TRUE(path_within("/a/b/c", "/a/b"));
  EXPECT_TRUE(path_within("/a/b", "/a/b"));
  EXPECT_TRUE(path_within("/a/b", "/a/b/"));
  EXPECT_FALSE(path_within("/a/bc", "/a/b"));
  EXPECT_FALSE(path_within("/a", "/a/b"));
  EXPECT_FALSE(path_within("/a", ""));
}

}  // namespace
}  // namespace varnel
