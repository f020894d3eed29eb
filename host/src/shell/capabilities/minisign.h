#pragma once
// Minisign public keys and signatures, checked with Ed25519 (libsodium).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "shell/result.h"

namespace varnel::shell {

struct MinisignPublicKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 32> key{};
};

struct MinisignSignature {
  bool prehashed = false;  // "ED": the signature covers the BLAKE2b-512 hash of the file
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, 64> signature{};
  std::string trusted_comment;
  std::array<unsigned char, 64> global_signature{};
};

// The text of a public-key file ("untrusted comment: ...\n<base64>\n") or its bare base64 line.
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text);
// The text of a ".minisig" file.
Result<MinisignSignature> parse_minisign_signature(std::string_view text);

// Succeeds when the signature, made by `key`, covers `data` and its trusted comment is intact;
// otherwise fails with why not.
Result<void> minisign_verify(const MinisignPublicKey& key, const MinisignSignature& signature,
                             std::span<const unsigned char> data);

// The updater's forms: the key as base64 of the key file (as the configuration holds it), the
// signature as base64 of the signature file.
Result<MinisignPublicKey> parse_update_public_key(std::string_view public_key_base64);
Result<void> verify_update_signature(std::string_view public_key_base64, std::string_view signature_base64,
                                     std::span<const unsigned char> data);

}  // namespace varnel::shell
