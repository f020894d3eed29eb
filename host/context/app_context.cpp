#include "app_context.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace varnel {
namespace {

// Strict standard base64 with padding; nothing for any other text.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<std::uint8_t> out;
  out.reserve(text.size() / 4 * 3);
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++pad;
      } else {
        if (pad > 0) return std::nullopt;
        v[k] = value(c);
        if (v[k] < 0) return std::nullopt;
      }
    }
    std::uint32_t n = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out.push_back(static_cast<std::uint8_t>(n >> 16));
    if (pad < 2) out.push_back(static_cast<std::uint8_t>(n >> 8));
    if (pad < 1) out.push_back(static_cast<std::uint8_t>(n));
  }
  return out;
}

}  // namespace

std::string minisign_key_id(std::string_view base64_key_file) {
  auto file = decode_base64(base64_key_file);
  if (!file) return "";
  std::string_view text(reinterpret_cast<const char*>(file->data()), file->size());
  // "untrusted comment: ...\n<base64 of 'Ed' + 8-byte key id + 32-byte key>\n"
  std::size_t first_end = text.find('\n');
  if (first_end == std::string_view::npos || !text.starts_with("untrusted comment: ")) return "";
  std::string_view key_line = text.substr(first_end + 1);
  if (key_line.ends_with('\n')) key_line.remove_suffix(1);
  if (key_line.ends_with('\r')) key_line.remove_suffix(1);
  auto key = decode_base64(key_line);
  if (!key || key->size() != 42 || (*key)[0] != 'E' || (*key)[1] != 'd') return "";
  std::uint64_t id = 0;
  for (int i = 9; i >= 2; --i) id = (id << 8) | (*key)[i];
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(id));
  return hex;
}

std::optional<std::string> check_context(const AppContext& context) {
  if (context.config.windows.empty()) return "no window is configured";
  for (const MainWindowConfig& window : context.config.windows) {
    std::string path = "/" + std::string(window.page);
    if (context.assets.find(path) == nullptr) {
      return "the page \"" + std::string(window.page) + "\" of window \"" + std::string(window.label) +
             "\" is missing from the asset table";
    }
  }
  if (minisign_key_id(context.config.updater.public_key).empty()) {
    return "the updater public key is not a minisign public key";
  }
  return std::nullopt;
}

}  // namespace varnel
