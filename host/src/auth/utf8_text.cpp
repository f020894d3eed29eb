/*
 * Checks and repairs UTF-8 with GLib while treating NUL as an ordinary character, by handing GLib
 * one NUL-free run at a time, and trims blanks without copying.
 */
#include "auth/utf8_text.h"

#include <glib.h>

namespace varnel {

namespace {

// GLib's checks stop at a NUL byte, so text is checked in the runs between NULs.
template <class OnRun>
void for_each_nul_separated_run(std::string_view bytes, OnRun on_run) {
  // The bytes "a", NUL, "b" give the run "a" with the flag true, then "b" with false. A NUL at the
  // end is followed by one last empty run.
  size_t start = 0;
  while (true) {
    const size_t nul = bytes.find('\0', start);
    on_run(bytes.substr(start, nul == std::string_view::npos ? std::string_view::npos : nul - start),
           nul != std::string_view::npos);
    if (nul == std::string_view::npos) return;
    start = nul + 1;
  }
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  bool valid = true;
  for_each_nul_separated_run(bytes, [&](std::string_view run, bool) {
    // After the first bad run the others are passed over without a check.
    if (valid && !run.empty() && !g_utf8_validate(run.data(), static_cast<gssize>(run.size()), nullptr)) {
      valid = false;
    }
  });
  return valid;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  for_each_nul_separated_run(bytes, [&](std::string_view run, bool followed_by_nul) {
    if (!run.empty()) {
      gchar* valid = g_utf8_make_valid(run.data(), static_cast<gssize>(run.size()));
      text += valid;
      g_free(valid);
    }
    // Puts back the NUL that the split took out.
    if (followed_by_nul) text.push_back('\0');
  });
  return text;
}

// The result points into the caller's bytes and is valid only as long as they are.
std::string_view trim_blanks(std::string_view text) {
  constexpr const char* blanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace varnel
