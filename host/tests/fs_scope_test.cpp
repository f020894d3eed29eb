#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "fs_scope.h"
#include "shell/atomic_file.h"

namespace varnel {
namespace {
namespace fs = std::filesystem;

class FsScopeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::temp_directory_path() / ("varnel-scope-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home);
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
      EXPECT_EQ(scope.check(path.string()).has_value(), inside) << path;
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
  EXPECT_FALSE(scope.check(scope.record_path().string()));
  EXPECT_FALSE(scope.check((app_data / ".host").string()));
  EXPECT_FALSE(scope.check((app_data / ".host" / "forged.json").string()));
  EXPECT_FALSE(scope.check_entry((app_data / ".host").string()));
  // Even when the user picked a folder that holds the data folder.
  scope.admit_picked_folder(home);
  EXPECT_TRUE(scope.check((home / "secret.txt").string()));
  EXPECT_FALSE(scope.check(scope.record_path().string()));
}

TEST_F(FsScopeTest, PickedFilesAndFolders) {
  FsScope scope(app_data, documents);
  const auto table = home / "projects" / "table.tarvo4";
  EXPECT_FALSE(scope.check(table.string()));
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
  EXPECT_TRUE(scope.check(target.string()));
  std::ofstream(target) << "saved";
  EXPECT_TRUE(scope.check(target.string()));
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
  EXPECT_TRUE(second_run.check(recent.string()));
  EXPECT_TRUE(second_run.check((home / "projects" / "chair" / "none" / "x").string()));
  // A path that only the page claims (it was never chosen through the host) stays outside,
  // even when the page writes it into its own files in the data folder.
  std::ofstream(app_data / "recent.json") << "[\"" << claimed.string() << "\"]";
  FsScope third_run(app_data, documents);
  EXPECT_TRUE(third_run.check(recent.string()));
  EXPECT_FALSE(third_run.check(claimed.string()));
}

TEST_F(FsScopeTest, DamagedRecordIsIgnored) {
  fs::create_directories(app_data / ".host");
  ASSERT_FALSE(write_file_atomically(app_data / ".host" / "fs-scope-record.json", std::string_view("{not json")));
  FsScope scope(app_data, documents);
  EXPECT_TRUE(scope.admitted().empty());
  EXPECT_TRUE(scope.check((app_data / "x").string()));
}

TEST_F(FsScopeTest, RemovingALinkItselfIsAllowedInsideTheScope) {
  FsScope scope(app_data, documents);
  const auto link = documents / "varnel-v4" / "escape-link";
  const auto entry = scope.check_entry(link.string());
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->filename(), "escape-link");
  EXPECT_FALSE(scope.check_entry((home / "secret.txt").string()));
  EXPECT_FALSE(scope.check_entry((documents / "varnel-v4" / ".." / "other.txt").string()));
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
