/*
 * Checks Base64 decoding against known texts and malformed ones, then encodes and decodes byte
 * runs to show that the two directions agree. Malformed text gives no value, whereas empty text
 * gives an empty one.
 */
#include "shell/base64.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace varnel::shell {
namespace {

TEST(Base64, DecodesPaddedTextAndIgnoresLineBreaks) {
  const struct {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"", ""},
      {"TQ==", "M"},
      {"TWE=", "Ma"},
      {"TWFu", "Man"},
      {"TWFu\nTWE=\n", "ManMa"},    // a wrapped file and its last line break
      {"  TWFu\r\n", "Man"},        // blanks around it
      {"AP8A", std::string("\0\xff\0", 3)},
  };
  // The bytes are compared as std::string, so zero bytes count: "AP8A" must give all three bytes
  // 00 FF 00.
  for (const auto& c : cases) {
    const auto decoded = base64_decode(c.text);
    ASSERT_TRUE(decoded.has_value()) << c.text;
    EXPECT_EQ(*decoded, c.bytes) << c.text;
  }
}

TEST(Base64, RefusesWhatIsNotBase64) {
  // Covers missing, misplaced and surplus padding, a blank inside the text, the URL-safe signs and
  // data after the padding.
  for (const char* text : {"TWE", "TW=u", "TWFu=", "not base64!", "TW Fu", "TWFu-_", "====", "TWE=TWFu"}) {
    EXPECT_EQ(base64_decode(text), std::nullopt) << text;
  }
}

TEST(Base64, EveryByteRoundTrips) {
  std::vector<unsigned char> bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<unsigned char>(i));
  // Lengths 1, 2 and 3 need two, one and no padding signs; 256 covers every byte value.
  for (size_t length : {size_t{0}, size_t{1}, size_t{2}, size_t{3}, size_t{256}}) {
    const std::vector<unsigned char> part(bytes.begin(), bytes.begin() + length);
    const auto decoded = base64_decode(base64_encode(part));
    ASSERT_TRUE(decoded.has_value()) << length;
    EXPECT_EQ(*decoded, std::string(part.begin(), part.end())) << length;
  }
}

}  // namespace
}  // namespace varnel::shell
