/*
 * Checks the context compiled into the program: inner() must deliver it with the expected config
 * and asset table, and minisign_key_id must read the updater key and turn down malformed ones.
 * Hand-made contexts then go straight to check_context, to show that a start page absent from the
 * table is an error.
 */
#include "app_context.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "app.h"

namespace varnel {
namespace {

TEST(AppContext, InnerBuildsTheCompiledInContext) {
  auto context = inner();
  ASSERT_TRUE(context) << context.error();
  EXPECT_EQ(context.value().config.identifier, "com.orvik.varnel.desktop");
  EXPECT_EQ(context.value().config.windows.size(), 1u);
  // Addresses are compared, so the context must refer to the embedded table itself, not a copy.
  EXPECT_EQ(&context.value().assets, &EMBEDDED_ASSETS);
  EXPECT_EQ(MAIN_WINDOW_CONFIG.label, "main");
  EXPECT_EQ(HOST_CONFIG.cli.args[0].name, "file");
}

TEST(AppContext, UpdaterKeyIsAMinisignPublicKey) {
  EXPECT_EQ(UPDATER_CONFIG.public_key.size(), 152u);
  EXPECT_EQ(minisign_key_id(UPDATER_CONFIG.public_key), "45B195E2E5D08F71");
}

TEST(AppContext, MalformedUpdaterKeysAreRecognised) {
  for (std::string_view key : {
           "",
           "not base64!",
           // base64 of "untrusted comment: x\n" with no key line
           "dW50cnVzdGVkIGNvbW1lbnQ6IHgK",
           // base64 of "hello\nRWQ=\n": no comment, and a key line too short
           "aGVsbG8KUldRPQo=",
       }) {
    // An empty id is the answer for a key that cannot be read.
    EXPECT_EQ(minisign_key_id(key), "") << key;
  }
}

TEST(AppContext, CheckNamesAMissingStartPage) {
  static const std::uint8_t blob[] = {0};
  static const AssetEntry entries[] = {{"/other.html", 0, 1, 0}};
  AssetTable without_page(entries, blob);
  AppContext context{HOST_CONFIG, PACKAGE_IDENTITY, without_page};
  auto checked = check_context(context);
  ASSERT_FALSE(checked);
  EXPECT_EQ(checked.error(), "the page \"index.html\" of window \"main\" is missing from the asset table");

  // Only the asset table differs from the context above, so the error came from the table alone.
  AppContext sound{HOST_CONFIG, PACKAGE_IDENTITY, EMBEDDED_ASSETS};
  EXPECT_TRUE(check_context(sound));
}

}  // namespace
}  // namespace varnel
