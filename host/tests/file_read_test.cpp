/*
 * Checks that reading takes only regular files and listing takes only folders. Each test gets a
 * fresh folder holding a file, a folder, a named pipe and links to the file and the pipe, and
 * compares results and errors by entry name.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <tuple>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/file_read.h"
#include "test_files.h"

namespace varnel::shell {
namespace {
namespace fs = std::filesystem;

class FileRead : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::fresh_test_dir("varnel-read");
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "file.txt") << "plain";
    // A fatal failure in SetUp skips the test body, so no test runs without its pipe.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    fs::create_symlink(dir / "pipe", dir / "link-to-pipe");
    fs::create_symlink(dir / "file.txt", dir / "link-to-file");
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// A named pipe with no writer would hold the read for good; it is refused at once instead.
TEST_F(FileRead, OnlyRegularFilesAreRead) {
  // Links are judged by what they point to: the one to the file is read, the one to the pipe
  // refused.
  const struct {
    const char* name;
    const char* error;  // nullptr: read
  } table[] = {
      {"file.txt", nullptr},
      {"link-to-file", nullptr},
      {"pipe", "it is not a regular file"},
      {"link-to-pipe", "it is not a regular file"},
      {"folder", "it is a folder"},
      {"missing", "No such file"},
      {"/dev/null", "it is not a regular file"},
  };
  for (const auto& row : table) {
    const fs::path path = row.name[0] == '/' ? fs::path(row.name) : dir / row.name;
    const auto got = read_regular_file(path);
    if (row.error == nullptr) {
      ASSERT_TRUE(got.ok()) << row.name << ": " << got.error();
      EXPECT_EQ(got.value(), "plain");
    } else {
      ASSERT_FALSE(got.ok()) << row.name;
      // Looks for the reason anywhere in the message, so text around it does not matter.
      EXPECT_NE(got.error().find(row.error), std::string::npos) << got.error();
    }
  }
}

// The file flag follows a link while the link flag describes the entry itself, so link-to-file has
// both set and link-to-pipe only the latter. A pipe has none of the three.
TEST_F(FileRead, OnlyFoldersAreListed) {
  const auto listed = list_folder(dir);
  ASSERT_TRUE(listed.ok()) << listed.error();
  // Keyed by name, so the order in which the folder is listed does not matter.
  std::map<std::string, std::tuple<bool, bool, bool>> got;
  for (const auto& e : listed.value()) got[e.name] = {e.is_directory, e.is_file, e.is_symlink};
  const std::map<std::string, std::tuple<bool, bool, bool>> want = {
      {"file.txt", {false, true, false}},     {"folder", {true, false, false}},
      {"pipe", {false, false, false}},        {"link-to-pipe", {false, false, true}},
      {"link-to-file", {false, true, true}},
  };
  EXPECT_EQ(got, want);
  // Anything but a folder gives an error, not an empty list.
  for (const char* name : {"pipe", "link-to-pipe", "file.txt", "missing"}) {
    EXPECT_FALSE(list_folder(dir / name).ok()) << name;
  }
}

}  // namespace
}  // namespace varnel::shell
