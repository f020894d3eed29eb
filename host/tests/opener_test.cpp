#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "shell/capabilities/services.h"

namespace varnel::shell::caps {
namespace {
namespace fs = std::filesystem;

TEST(Opener, OnlyWebAndMailAddressesAndPathsInScope) {
  const fs::path home = fs::temp_directory_path() / ("varnel-opener-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home / "data");
  fs::create_directories(home / "Documents" / "varnel-v4");
  std::ofstream(home / "Documents" / "varnel-v4" / "cut list.pdf") << "%PDF";
  std::ofstream(home / "secret.txt") << "x";
  FsScope scope(home / "data", home / "Documents");

  const struct {
    std::string target;
    bool allowed;
  } table[] = {
      {"https://example.com/manual?x=1", true},
      {"http://example.com", true},
      {"HTTPS://example.com", true},
      {"mailto:someone@example.com", true},
      {(home / "Documents" / "varnel-v4" / "cut list.pdf").string(), true},
      {(home / "secret.txt").string(), false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"smb://server/share", false},
      {"ftp://example.com", false},
      {"relative/file.pdf", false},
      {"https://example.com/a b", false},
      {"", false},
  };
  for (const auto& row : table) {
    std::string refusal;
    const auto uri = opener_target(row.target, scope, &refusal);
    EXPECT_EQ(uri.has_value(), row.allowed) << row.target;
    if (!uri) EXPECT_NE(refusal.find("not allowed"), std::string::npos) << refusal;
  }
  std::string refusal;
  EXPECT_EQ(opener_target((home / "Documents" / "varnel-v4" / "cut list.pdf").string(), scope, &refusal).value(),
            "file://" + (home / "Documents" / "varnel-v4" / "cut%20list.pdf").string());
  fs::remove_all(home);
}

}  // namespace
}  // namespace varnel::shell::caps
