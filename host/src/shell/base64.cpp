/*
 * Converts bytes to and from padded base64 through libsodium; decoding can fail with nullopt,
 * encoding has no failure result.
 */
#include "shell/base64.h"

#include <cstring>

#include <sodium.h>

#include "shell/sodium_ready.h"
#include "shell/text_blanks.h"

namespace varnel::shell {

std::optional<std::string> base64_decode(std::string_view text) {
  text = trim_blanks(text);
  if (!sodium_ready()) return std::nullopt;
  // Enough room even when the division drops a partial group: 10 characters give 10 / 4 * 3 + 3 =
  // 9 bytes.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  size_t len = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(), "\r\n",
                        &len, nullptr, sodium_base64_VARIANT_ORIGINAL) != 0)
    return std::nullopt;
  out.resize(len);
  return out;
}

std::string base64_encode(std::span<const unsigned char> bytes) {
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  // The computed length counts the terminating NUL, which is cut off here.
  out.resize(std::strlen(out.c_str()));
  return out;
}

}  // namespace varnel::shell
