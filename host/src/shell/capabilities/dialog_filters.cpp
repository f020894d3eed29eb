/*
 * Turns file extensions into glob patterns that accept both cases of each ASCII letter, and
 * gathers them in a named GTK filter, one pattern per extension.
 */
#include "shell/capabilities/dialog_filters.h"

namespace varnel::shell::caps {

std::string any_case_pattern(std::string_view extension) {
  if (extension == "*") return "*";
  std::string pattern = "*.";
  for (const char c : extension) {
    const bool lower = c >= 'a' && c <= 'z';
    const bool upper = c >= 'A' && c <= 'Z';
    // Only ASCII letters get a two-letter class: "7z" becomes "*.7[zZ]".
    if (lower || upper) {
      const char l = lower ? c : static_cast<char>(c - 'A' + 'a');
      const char u = static_cast<char>(l - 'a' + 'A');
      pattern += '[';
      pattern += l;
      pattern += u;
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[') {
      // A class of one character takes away its glob meaning, so "a?" becomes "*.[aA][?]".
      pattern += '[';
      pattern += c;
      pattern += ']';
    } else {
      pattern += c;
    }
  }
  return pattern;
}

GtkFileFilter* new_any_case_filter(const std::string& name, const std::vector<std::string>& extensions) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, name.c_str());
  for (const auto& ext : extensions) gtk_file_filter_add_pattern(filter, any_case_pattern(ext).c_str());
  return filter;
}

}  // namespace varnel::shell::caps
