#pragma once
// UTF-8 checks for text that comes from the system or goes to the page.

#include <string>
#include <string_view>

namespace varnel {

// True when the bytes are well-formed UTF-8 (a NUL character counts as valid).
bool is_valid_utf8(std::string_view bytes);

// The bytes as text: every ill-formed sequence becomes U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// The text without the ASCII blanks (space, tab, line breaks, vertical tab, form feed) at either end.
std::string_view trim_blanks(std::string_view text);

}  // namespace varnel
