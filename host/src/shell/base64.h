#pragma once
// Base64 text (the standard alphabet, with padding): the bytes of files that travel as text and
// of the updater's key and signatures.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace varnel::shell {

// The bytes of `text`; line breaks inside it and blanks around it are ignored. Nothing when it
// is not base64.
std::optional<std::string> base64_decode(std::string_view text);
std::string base64_encode(std::span<const unsigned char> bytes);

}  // namespace varnel::shell
