#pragma once
// Blanks around a line of text: spaces and tabs, and line ends at its end.

#include <string_view>

namespace varnel::shell {

inline std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

}  // namespace varnel::shell
