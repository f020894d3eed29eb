#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "shell/atomic_file.h"

namespace varnel {
namespace {
namespace fs = std::filesystem;

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("varnel-atomic-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(AtomicFile, ReplacesContentAndKeepsPermissions) {
  const fs::path target = dir / "a.txt";
  ASSERT_FALSE(write_file_atomically(target, std::string_view("old")).has_value());
  chmod(target.c_str(), 0640);
  ASSERT_FALSE(write_file_atomically(target, std::string_view("new text")).has_value());
  EXPECT_EQ(slurp(target), "new text");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(AtomicFile, FailedWriteLeavesOldFile) {
  const fs::path target = dir / "keep.txt";
  ASSERT_FALSE(write_file_atomically(target, std::string_view("precious")).has_value());
  if (geteuid() == 0) {
    // root ignores folder permissions; a missing folder makes the write fail instead.
    const auto error = write_file_atomically(dir / "missing" / "x.txt", std::string_view("x"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(slurp(target), "precious");
    return;
  }
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  const auto error = write_file_atomically(target, std::string_view("lost?"));
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(slurp(target), "precious");
}

TEST_F(AtomicFile, TargetThatIsAFolderIsNotDestroyed) {
  const fs::path target = dir / "folder";
  fs::create_directories(target / "inside");
  const auto error = write_file_atomically(target, std::string_view("x"));
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace varnel
