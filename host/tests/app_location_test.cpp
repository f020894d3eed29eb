/*
 * Checks how the place a program runs from is judged. Path text is tested first, for disk images
 * and translocated copies; otherwise the nearest .app folder upward is probed by creating a file
 * in it, and a path without such a folder passes. Most tests hand check_app_location_at a path and
 * a fixed process id; those that need real folders build them under a temporary root that the
 * fixture removes. The last tests cover the running executable and the exact JSON text.
 */
#include "applocation/app_location.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace varnel::applocation {
namespace {

namespace fs = std::filesystem;

// The probe's file name ends in the process id, so a fixed value lets a test know that name
// beforehand.
constexpr pid_t kPid = 4711;

// A fresh folder per test, removed afterwards.
class AppLocationFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "varnel-applocation-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name only after this
    // call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    // A test may leave a folder without write permission, and an ordinary user could not delete
    // what is inside it. Owner rights are therefore added back before the removal.
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
    // Each entry gets its rights in the loop body, before the iterator moves on and descends into
    // it.
    for (const auto& entry : fs::recursive_directory_iterator(root_, ignored)) {
      fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
    fs::remove_all(root_, ignored);
  }

  // <root>/<bundle>/Contents/MacOS/Varnel, with the folders made.
  std::string executable_in(const std::string& bundle) {
    const fs::path macos = root_ / bundle / "Contents" / "MacOS";
    fs::create_directories(macos);
    const fs::path executable = macos / "Varnel";
    std::ofstream(executable) << "binary";
    return executable.string();
  }

  static std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // Directory order is unspecified; sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
};

TEST(AppLocation, UnknownPathIsOkWithEmptyPath) {
  // With no path there is nothing to judge, so the answer is ok and the path is empty text rather
  // than null.
  const AppLocationStatus status = check_app_location_at(std::nullopt, kPid);
  EXPECT_TRUE(status.ok);
  EXPECT_EQ(status.reason, std::nullopt);
  EXPECT_EQ(status.path, "");
}

TEST(AppLocation, MacPathRulesByText) {
  struct Case {
    const char* path;
    bool ok;
    std::optional<std::string> reason;
  };
  // "/Volumes" alone passes because it lacks the slash and volume name of a mounted path. The
  // passing rows contain no .app folder, so their result does not depend on what the test
  // machine's disk holds.
  const Case cases[] = {
      {"/Volumes/Varnel/Varnel.app/Contents/MacOS/Varnel", false, "dmg"},
      // The disk-image test comes first.
      {"/Volumes/X/AppTranslocation/1/d/Varnel.app/Contents/MacOS/Varnel", false, "dmg"},
      {"/private/var/folders/ab/T/AppTranslocation/5F1A/d/Varnel.app/Contents/MacOS/Varnel", false, "translocated"},
      {"/Volumes", true, std::nullopt},
      // Case-sensitive prefix; no bundle found above it either.
      {"/volumes/Varnel/Contents/MacOS/Varnel", true, std::nullopt},
      {"/usr/local/bin/varnel_desktop", true, std::nullopt},
  };
  for (const Case& c : cases) {
    const AppLocationStatus status = check_app_location_at(std::string(c.path), kPid);
    EXPECT_EQ(status.ok, c.ok) << c.path;
    EXPECT_EQ(status.reason, c.reason) << c.path;
    EXPECT_EQ(status.path, c.path);
  }
}

TEST(AppLocation, PathTextRepairsBadBytes) {
  const AppLocationStatus status = check_app_location_at(std::string("/Volumes/\xff/Varnel"), kPid);
  EXPECT_EQ(status.reason, "dmg");
  // The byte 0xFF cannot occur in UTF-8; it comes back as U+FFFD, the three bytes EF BF BD, while
  // the rest of the path is kept.
  EXPECT_EQ(status.path, "/Volumes/\xEF\xBF\xBD/Varnel");
}

TEST_F(AppLocationFolders, WritableBundleIsOkAndLeavesNoProbe) {
  const std::string executable = executable_in("Varnel.app");
  const auto before = names_in(root_ / "Varnel.app");
  const AppLocationStatus status = check_app_location_at(executable, kPid);
  EXPECT_TRUE(status.ok);
  EXPECT_EQ(status.reason, std::nullopt);
  EXPECT_EQ(status.path, executable);
  // The probe is created directly in the bundle folder, so comparing this one level is enough to
  // show that it was removed again.
  EXPECT_EQ(names_in(root_ / "Varnel.app"), before);
}

TEST_F(AppLocationFolders, BundleThatCannotTakeTheProbeIsNotWritable) {
  // A bundle "folder" that is a plain file cannot hold the probe, even for root.
  std::ofstream(root_ / "Varnel.app") << "not a folder";
  // The executable itself does not exist here; the bundle is found from the path text.
  const std::string executable = (root_ / "Varnel.app" / "Contents" / "MacOS" / "Varnel").string();
  const AppLocationStatus status = check_app_location_at(executable, kPid);
  EXPECT_FALSE(status.ok);
  EXPECT_EQ(status.reason, "not-writable");
  EXPECT_EQ(status.path, executable);
}

TEST_F(AppLocationFolders, ReadOnlyBundleIsNotWritable) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders; the plain-file bundle case covers this";
  const std::string executable = executable_in("Varnel.app");
  // Read and execute still allow the folder to be listed and entered, but no file can be created
  // in it.
  fs::permissions(root_ / "Varnel.app", fs::perms::owner_read | fs::perms::owner_exec, fs::perm_options::replace);
  const AppLocationStatus status = check_app_location_at(executable, kPid);
  EXPECT_FALSE(status.ok);
  EXPECT_EQ(status.reason, "not-writable");
}

TEST_F(AppLocationFolders, ProbeDoesNotFollowAPlantedLink) {
  const std::string executable = executable_in("Varnel.app");
  const fs::path target = root_ / "elsewhere.txt";
  std::ofstream(target) << "keep";
  // The link has exactly the name the probe will use. A probe that followed it would open
  // elsewhere.txt, so a name already taken must count as a failure.
  fs::create_symlink(target, root_ / "Varnel.app" / (std::string(UPDATE_PROBE_PREFIX) + std::to_string(kPid)));
  const AppLocationStatus status = check_app_location_at(executable, kPid);
  EXPECT_EQ(status.reason, "not-writable");
  std::ifstream in(target);
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The reason alone would not show that the link's target was left untouched.
  EXPECT_EQ(content, "keep");
}

TEST_F(AppLocationFolders, CapitalExtensionIsNoBundle) {
  // Were "Varnel.APP" taken for the bundle, the probe into this plain file would fail.
  std::ofstream(root_ / "Varnel.APP") << "not a folder";
  const std::string executable = (root_ / "Varnel.APP" / "Contents" / "MacOS" / "Varnel").string();
  const AppLocationStatus status = check_app_location_at(executable, kPid);
  // With no bundle recognised no probe is made, and the path passes.
  EXPECT_TRUE(status.ok);
  EXPECT_EQ(status.reason, std::nullopt);
}

TEST_F(AppLocationFolders, NearestBundleUpwardIsProbed) {
  // The inner bundle is a plain file, so a probe there fails; the outer one would succeed.
  fs::create_directories(root_ / "Outer.app" / "Contents");
  std::ofstream(root_ / "Outer.app" / "Contents" / "Inner.app") << "not a folder";
  const std::string executable = (root_ / "Outer.app" / "Contents" / "Inner.app" / "Varnel").string();
  // Going up from Varnel, Inner.app is met before Outer.app, so its failure decides the result.
  EXPECT_EQ(check_app_location_at(executable, kPid).reason, "not-writable");
}

// Uses the real path of the test program, which must therefore not lie inside a .app folder.
TEST(AppLocation, RunningExecutableOutsideABundleIsOk) {
  const AppLocationStatus status = check_app_location();
  EXPECT_TRUE(status.ok);
  EXPECT_EQ(status.reason, std::nullopt);
  EXPECT_EQ(status.path, fs::read_symlink("/proc/self/exe").string());
}

TEST(AppLocation, JsonKeysInOrder) {
  // The whole text is compared, which fixes the key order and requires a missing reason to be
  // written as null, not left out.
  EXPECT_EQ(app_location_json({true, std::nullopt, "/opt/varnel/varnel_desktop"}),
            R"({"ok":true,"reason":null,"path":"/opt/varnel/varnel_desktop"})");
  EXPECT_EQ(app_location_json({false, "dmg", "/Volumes/V/Varnel.app/Contents/MacOS/Varnel"}),
            R"({"ok":false,"reason":"dmg","path":"/Volumes/V/Varnel.app/Contents/MacOS/Varnel"})");
}

}  // namespace
}  // namespace varnel::applocation
