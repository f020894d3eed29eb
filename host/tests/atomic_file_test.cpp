#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "shell/atomic_file.h"
#include "test_files.h"

namespace varnel {
namespace {
namespace fs = std::filesystem;

using testing_support::slurp;

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testing_support::fresh_test_dir("varnel-atomic");
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  fs::path dir;
};

TEST_F(AtomicFile, ReplacesContentAndKeepsPermissions) {
  const fs::path target = dir / "a.txt";
  ASSERT_TRUE(write_file_atomically(target, std::string_view("old")).ok());
  chmod(target.c_str(), 0640);
  ASSERT_TRUE(write_file_atomically(target, std::string_view("new text")).ok());
  EXPECT_EQ(slurp(target), "new text");
  struct stat st {};
  ASSERT_EQ(stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  // No temporary file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(AtomicFile, FailedWriteLeavesOldFile) {
  const fs::path target = dir / "keep.txt";
  ASSERT_TRUE(write_file_atomically(target, std::string_view("precious")).ok());
  if (geteuid() == 0) {
    // root ignores folder permissions; a missing folder makes the write fail instead.
    const auto written = write_file_atomically(dir / "missing" / "x.txt", std::string_view("x"));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(slurp(target), "precious");
    return;
  }
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  const auto written = write_file_atomically(target, std::string_view("lost?"));
  ASSERT_FALSE(written.ok());
  EXPECT_EQ(slurp(target), "precious");
}

TEST_F(AtomicFile, TargetThatIsAFolderIsNotDestroyed) {
  const fs::path target = dir / "folder";
  fs::create_directories(target / "inside");
  const auto written = write_file_atomically(target, std::string_view("x"));
  ASSERT_FALSE(written.ok());
  EXPECT_TRUE(fs::is_directory(target / "inside"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

// Makes `path` look untouched for `age`.
void age_file(const fs::path& path, std::chrono::seconds age) {
  fs::last_write_time(path, fs::file_time_type::clock::now() - age);
}

TEST(TemporaryFileName, OnlyOurOwnPattern) {
  const struct {
    const char* name;
    bool ours;
  } table[] = {
      {".a.txt.tmp-Ab12Cd", true},
      {".chair.tarvo4.tmp-XXXXXX", true},
      {".a.txt.tmp-Ab12C", false},   // five, not six
      {".a.txt.tmp-Ab1.Cd", false},
      {"a.txt.tmp-Ab12Cd", false},   // not hidden
      {"..tmp-Ab12Cd", false},       // no target name
      {".a.txt.tmp-Ab12Cd.bak", false},
      {".a.txt", false},
  };
  for (const auto& row : table) EXPECT_EQ(is_temporary_file_name(row.name), row.ours) << row.name;
}

// A write killed mid-way leaves its temporary file; the next write into that folder removes it,
// but never one a write may still be filling (touched lately), nor anything else.
TEST_F(AtomicFile, NextWriteRemovesStaleTemporaryFiles) {
  const struct {
    const char* name;
    std::chrono::seconds age;
    bool stays;
  } table[] = {
      {".a.txt.tmp-Old111", std::chrono::hours(2), false},
      {".other.json.tmp-Old222", STALE_TEMPORARY_AGE + std::chrono::seconds(5), false},
      {".other.json.tmp-New333", std::chrono::seconds(0), true},   // perhaps another write's
      {".other.json.tmp-New444", STALE_TEMPORARY_AGE - std::chrono::seconds(20), true},
      {"notes.txt", std::chrono::hours(2), true},
      {".notes.tmp-Ab12", std::chrono::hours(2), true},
  };
  for (const auto& row : table) {
    std::ofstream(dir / row.name) << "partial";
    age_file(dir / row.name, row.age);
  }
  fs::create_directory(dir / ".folder.tmp-Dir555");
  fs::create_symlink(dir / "notes.txt", dir / ".link.tmp-Lnk666");
  ASSERT_TRUE(write_file_atomically(dir / "a.txt", std::string_view("whole")).ok());
  EXPECT_EQ(slurp(dir / "a.txt"), "whole");
  for (const auto& row : table) EXPECT_EQ(fs::exists(dir / row.name), row.stays) << row.name;
  EXPECT_TRUE(fs::is_directory(dir / ".folder.tmp-Dir555"));
  EXPECT_TRUE(fs::is_symlink(dir / ".link.tmp-Lnk666"));
}

// A sweep never takes the temporary file of a write this process is still making, however old
// it looks: sweeping with no age at all, again and again, while a large write runs beside it.
TEST_F(AtomicFile, SweepSparesAWriteInProgress) {
  const std::string big(64 << 20, 'x');
  std::atomic<bool> writing = true;
  shell::Result<void> written;
  std::thread writer([&] {
    written = write_file_atomically(dir / "big.bin", std::string_view(big));
    writing = false;
  });
  int sweeps = 0;
  while (writing) {
    remove_stale_temporary_files(dir, std::chrono::seconds(0));
    ++sweeps;
  }
  writer.join();
  EXPECT_TRUE(written.ok()) << written.error() << " after " << sweeps << " sweeps";
  EXPECT_EQ(fs::file_size(dir / "big.bin"), big.size());
}

TEST_F(AtomicFile, StaleTemporaryFilesOfAFolder) {
  std::ofstream(dir / ".x.tmp-Old777") << "partial";
  age_file(dir / ".x.tmp-Old777", std::chrono::minutes(5));
  std::ofstream(dir / ".y.tmp-New888") << "partial";
  remove_stale_temporary_files(dir);
  EXPECT_FALSE(fs::exists(dir / ".x.tmp-Old777"));
  EXPECT_TRUE(fs::exists(dir / ".y.tmp-New888"));
  remove_stale_temporary_files(dir, std::chrono::seconds(0));
  EXPECT_FALSE(fs::exists(dir / ".y.tmp-New888"));
  remove_stale_temporary_files(dir / "missing");  // nothing to do, no failure
}

}  // namespace
}  // namespace varnel
