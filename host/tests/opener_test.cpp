/*
 * Checks which targets opener_target accepts and the exact URI it hands back. Web and mail
 * addresses pass by scheme, an absolute path passes only when the FsScope admits it and comes back
 * as a file URI, and the rest is refused with an error containing "not allowed". Mail addresses
 * are also rebuilt from their permitted fields, so the tests compare the resulting text and not
 * just the verdict.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "shell/capabilities/services.h"

namespace varnel::shell::caps {
namespace {
namespace fs = std::filesystem;

TEST(Opener, OnlyWebAndMailAddressesAndPathsInScope) {
  // The process id keeps parallel runs apart, and the remove_all below clears what an earlier run
  // with the same id left behind.
  const fs::path home = fs::temp_directory_path() / ("varnel-opener-" + std::to_string(getpid()));
  fs::remove_all(home);
  fs::create_directories(home / "data");
  fs::create_directories(home / "Documents" / "varnel-v4");
  std::ofstream(home / "Documents" / "varnel-v4" / "cut list.pdf") << "%PDF";
  // This file exists but lies outside both folders given to the scope, so its refusal comes from
  // the scope and not from a missing file.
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
    const auto uri = opener_target(row.target, scope);
    EXPECT_EQ(uri.ok(), row.allowed) << row.target;
    if (!uri) EXPECT_NE(uri.error().find("not allowed"), std::string::npos) << uri.error();
  }
  // The space in the file name must come back as %20 for the path to be a valid URI.
  EXPECT_EQ(opener_target((home / "Documents" / "varnel-v4" / "cut list.pdf").string(), scope).value(),
            "file://" + (home / "Documents" / "varnel-v4" / "cut%20list.pdf").string());
  fs::remove_all(home);
}

// A mail address reaches the mail program with its recipient, subject and body only: fields
// such as "attach" would have it pick up a file of the page's choosing.
TEST(Opener, MailAddressKeepsOnlyRecipientSubjectAndBody) {
  FsScope scope(fs::temp_directory_path() / "varnel-opener-no-data", fs::temp_directory_path() / "varnel-opener-no-documents");
  const struct {
    std::string target;
    // The exact URI expected back, or nullopt when the target must be refused.
    std::optional<std::string> opened;
  } table[] = {
      {"mailto:help@example.com", "mailto:help@example.com"},
      {"mailto:help@example.com?attach=/etc/passwd", "mailto:help@example.com"},
      {"MAILTO:help@example.com?subject=Hello%20there&attach=%2Fetc%2Fpasswd&body=Line%0Atwo",
       "mailto:help@example.com?subject=Hello%20there&body=Line%0Atwo"},
      {"mailto:help@example.com?body=b&SUBJECT=s&subject=second", "mailto:help@example.com?subject=s&body=b"},
      {"mailto:help@example.com?Attach=x&%61ttach=y&cc=boss@example.com&bcc=a@b&to=c@d",
       "mailto:help@example.com"},
      {"mailto:help@example.com?subject=a%26attach%3D%2Fetc%2Fpasswd", "mailto:help@example.com?subject=a%26attach%3D%2Fetc%2Fpasswd"},
      {"mailto:help@example.com?subject=50%25+off&body=", "mailto:help@example.com?subject=50%25%2Boff&body="},
      {"mailto:a@example.com,b@example.com?subject=x#attach=y", "mailto:a@example.com,b@example.com?subject=x"},
      {"mailto:help@example.com?subject=%ZZ&body=ok", "mailto:help@example.com?body=ok"},
      {"mailto:?subject=only", "mailto:?subject=only"},
      {"mailto:x%3Fattach%3D%2Fetc%2Fpasswd", std::nullopt},  // a query hidden in the address
      {"mailto:x%26y@example.com", std::nullopt},
      {"mailto:a%0D%0ABcc:b@example.com", std::nullopt},
  };
  // Fields are matched by decoded name in any letter case, so %61ttach is dropped as "attach". The
  // first of repeated fields wins, and subject is written before body whatever the input order.
  // Values are decoded and encoded again: 50%25+off is read as "50%+off" and written as
  // 50%25%2Boff, while a value with a broken escape such as %ZZ loses its whole field.
  for (const auto& row : table) {
    const auto uri = opener_target(row.target, scope);
    EXPECT_EQ(uri.ok() ? std::optional(uri.value()) : std::nullopt, row.opened) << row.target;
    if (!uri) EXPECT_NE(uri.error().find("not allowed"), std::string::npos) << uri.error();
  }
}

}  // namespace
}  // namespace varnel::shell::caps
