#include "shell/capabilities/minisign.h"

#include <cstring>
#include <vector>

#include <sodium.h>

namespace varnel::shell {
namespace {

bool sodium_ready() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == '\n' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

void set_error(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

std::optional<std::string> base64_decode(std::string_view text) {
  text = trim(text);
  if (!sodium_ready()) return std::nullopt;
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
  out.resize(std::strlen(out.c_str()));
  return out;
}

std::optional<MinisignPublicKey> parse_minisign_public_key(std::string_view text, std::string* error) {
  std::string_view line;
  for (auto l : lines_of(text)) {
    l = trim(l);
    if (l.empty() || l.starts_with("untrusted comment:")) continue;
    line = l;
    break;
  }
  const auto raw = base64_decode(line);
  if (!raw || raw->size() != 42) {
    set_error(error, "the public key is not a minisign public key");
    return std::nullopt;
  }
  if (raw->compare(0, 2, "Ed") != 0) {
    set_error(error, "the public key uses an unsupported algorithm");
    return std::nullopt;
  }
  MinisignPublicKey key;
  std::memcpy(key.key_id.data(), raw->data() + 2, 8);
  std::memcpy(key.key.data(), raw->data() + 10, 32);
  return key;
}

std::optional<MinisignSignature> parse_minisign_signature(std::string_view text, std::string* error) {
  std::vector<std::string_view> lines;
  for (auto l : lines_of(text)) {
    l = trim(l);
    if (!l.empty()) lines.push_back(l);
  }
  if (lines.size() < 4 || !lines[0].starts_with("untrusted comment:") ||
      !lines[2].starts_with("trusted comment: ")) {
    set_error(error, "the signature is not a minisign signature");
    return std::nullopt;
  }
  const auto raw = base64_decode(lines[1]);
  const auto global = base64_decode(lines[3]);
  if (!raw || raw->size() != 74 || !global || global->size() != 64) {
    set_error(error, "the signature is not a minisign signature");
    return std::nullopt;
  }
  MinisignSignature sig;
  if (raw->compare(0, 2, "ED") == 0) {
    sig.prehashed = true;
  } else if (raw->compare(0, 2, "Ed") != 0) {
    set_error(error, "the signature uses an unsupported algorithm");
    return std::nullopt;
  }
  std::memcpy(sig.key_id.data(), raw->data() + 2, 8);
  std::memcpy(sig.signature.data(), raw->data() + 10, 64);
  sig.trusted_comment = std::string(lines[2].substr(std::strlen("trusted comment: ")));
  std::memcpy(sig.global_signature.data(), global->data(), 64);
  return sig;
}

std::optional<std::string> minisign_verify(const MinisignPublicKey& key, const MinisignSignature& signature,
                                           std::span<const unsigned char> data) {
  if (!sodium_ready()) return "the signature library could not be initialised";
  if (key.key_id != signature.key_id) return "the signature was made with another key";

  int rc;
  if (signature.prehashed) {
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash(hash, sizeof hash, data.data(), data.size(), nullptr, 0);
    rc = crypto_sign_verify_detached(signature.signature.data(), hash, sizeof hash, key.key.data());
  } else {
    rc = crypto_sign_verify_detached(signature.signature.data(), data.data(), data.size(), key.key.data());
  }
  if (rc != 0) return "the signature does not match the file";

  std::vector<unsigned char> global(signature.signature.begin(), signature.signature.end());
  global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(),
                                  key.key.data()) != 0)
    return "the trusted comment of the signature was altered";
  return std::nullopt;
}

std::optional<std::string> verify_update_signature(std::string_view public_key_base64,
                                                   std::string_view signature_base64,
                                                   std::span<const unsigned char> data) {
  std::string error;
  const auto key_text = base64_decode(public_key_base64);
  if (!key_text) return "the configured public key is not base64 text";
  const auto key = parse_minisign_public_key(*key_text, &error);
  if (!key) return error;
  if (trim(signature_base64).empty()) return "the update carries no signature";
  const auto sig_text = base64_decode(signature_base64);
  if (!sig_text) return "the update's signature is not base64 text";
  const auto sig = parse_minisign_signature(*sig_text, &error);
  if (!sig) return error;
  return minisign_verify(*key, *sig, data);
}

}  // namespace varnel::shell
