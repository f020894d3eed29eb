/*
 * Checks the permission table that decides whether a page may run a command. check_permission
 * needs command, window and origin to match together, and origin_of supplies the origin by cutting
 * a page address down to scheme, host and port.
 */
#include <gtest/gtest.h>

#include "permissions.h"

namespace varnel {
namespace {

struct PermissionCase {
  const char* command;
  const char* window;
  const char* origin;
  bool allowed;
};

TEST(Permissions, TableDecidesByCommandWindowAndOrigin) {
  // Each refused row departs from a granted one in a single respect or names a command without a
  // grant. Matching is exact: a change of case, a trailing space or a longer host name is enough
  // to refuse.
  const PermissionCase cases[] = {
      {"fs.read_text_file", "main", "app://localhost", true},
      {"webview.set_zoom", "main", "app://localhost", true},
      {"window.toggle_maximize", "main", "app://localhost", true},
      {"updater.download_and_install", "main", "app://localhost", true},
      {"cli.matches", "main", "app://localhost", true},
      // not granted
      {"window.set_fullscreen", "main", "app://localhost", false},
      {"shell.execute", "main", "app://localhost", false},
      {"fs.rename", "main", "app://localhost", false},
      {"FS.READ_TEXT_FILE", "main", "app://localhost", false},
      {"fs.read_text_file ", "main", "app://localhost", false},
      // another window
      {"window.toggle_maximize", "other", "app://localhost", false},
      {"webview.set_zoom", "Main", "app://localhost", false},
      // another origin
      {"fs.read_text_file", "main", "https://example.com", false},
      {"fs.read_text_file", "main", "app://localhost.evil", false},
      {"fs.read_text_file", "main", "", false},
  };
  for (const auto& c : cases) {
    const auto allowed = check_permission(c.command, c.window, c.origin);
    EXPECT_EQ(allowed.ok(), c.allowed) << c.command << " / " << c.window << " / " << c.origin;
    if (!allowed) EXPECT_NE(allowed.error().find("not allowed"), std::string::npos) << allowed.error();
  }
}

TEST(Permissions, HostCommandsAreNotInTheTable) {
  for (const auto& entry : MAIN_WINDOW_CAPABILITY) {
    // Host commands such as secure_store_get have no dot in their names, so a name without one
    // does not belong in this table.
    EXPECT_NE(entry.command.find('.'), std::string_view::npos) << entry.command;
    EXPECT_EQ(entry.window_pattern, "main");
  }
}

TEST(Permissions, OriginOfPageAddress) {
  EXPECT_EQ(origin_of("app://localhost/index.html"), "app://localhost");
  EXPECT_EQ(origin_of("app://localhost"), "app://localhost");
  EXPECT_EQ(origin_of("https://example.com:8443/a?b#c"), "https://example.com:8443");
  // An address without "://" has no origin, and the empty origin is refused by the table above.
  EXPECT_EQ(origin_of("about:blank"), "");
}

}  // namespace
}  // namespace varnel
