/*
 * Checks that valid_utf8 leaves well-formed text unchanged and puts replacement characters where
 * bytes are malformed.
 */
#include <gtest/gtest.h>

#include "shell/capabilities/command_support.h"

namespace varnel::shell::caps {
namespace {

// Each bad byte gets its own EF BF BD (U+FFFD): the three bytes of the surrogate ED A0 80 give
// three of them, the cut-off E8 A8 gives two. A NUL is valid text, and its row passes a length so
// that the string does not end there.
TEST(ValidUtf8, KeepsGoodTextAndReplacesBadBytes) {
  const struct {
    std::string in, out;
  } table[] = {
      {"plain", "plain"},
      {"\xE8\xA8\xAD\xE8\xA8\x88 \xE2\x9C\x93", "\xE8\xA8\xAD\xE8\xA8\x88 \xE2\x9C\x93"},  // 設計 ✓
      {"\xF0\x9F\xAA\x9A", "\xF0\x9F\xAA\x9A"},                                          // a four-byte character
      {"a\xFFz", "a\xEF\xBF\xBDz"},                                                      // stray byte
      {"\x82\xA0", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                          // Shift_JIS text
      {"\xE8\xA8", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                          // cut short
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                                          // overlong form
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},                          // a surrogate
      {std::string("nul\0in", 6), std::string("nul\0in", 6)},
  };
  for (const auto& row : table) EXPECT_EQ(valid_utf8(row.in), row.out) << row.in;
}

}  // namespace
}  // namespace varnel::shell::caps
