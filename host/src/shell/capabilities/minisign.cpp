/*
 * Parses minisign key and signature texts into fixed-size fields and checks data against them with
 * libsodium. The updater's entry point decodes an outer base64 layer from both texts, parses them,
 * then verifies. Verification has two stages: the first signature covers the data or its hash, the
 * second covers the first signature together with the trusted comment. Each step returns a failure
 * with its reason, and later steps rely on the sizes checked while parsing.
 */
#include "shell/capabilities/minisign.h"

#include <cstring>
#include <vector>

#include <sodium.h>

#include "shell/base64.h"
#include "shell/sodium_ready.h"
#include "shell/text_blanks.h"

namespace varnel::shell {
namespace {

// The lines are views into `text`, which must outlive them. A final newline adds no empty line:
// "a\n\nb\n" gives "a", "" and "b".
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

}  // namespace

// Uses the first line that is neither blank nor an untrusted comment, which is how a bare base64
// line works as well. With no such line, `line` stays empty and fails the size check.
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view text) {
  std::string_view line;
  for (auto l : lines_of(text)) {
    l = trim_blanks(l);
    if (l.empty() || l.starts_with("untrusted comment:")) continue;
    line = l;
    break;
  }
  const auto raw = base64_decode(line);
  // 42 bytes are 2 of algorithm, 8 of key id and 32 of Ed25519 key; the fixed offsets in the
  // copies below depend on this check.
  if (!raw || raw->size() != 42) return Failure{"the public key is not a minisign public key"};
  if (raw->compare(0, 2, "Ed") != 0) return Failure{"the public key uses an unsupported algorithm"};
  MinisignPublicKey key;
  std::memcpy(key.key_id.data(), raw->data() + 2, 8);
  std::memcpy(key.key.data(), raw->data() + 10, 32);
  return key;
}

Result<MinisignSignature> parse_minisign_signature(std::string_view text) {
  std::vector<std::string_view> lines;
  for (auto l : lines_of(text)) {
    l = trim_blanks(l);
    if (!l.empty()) lines.push_back(l);
  }
  // Once blank lines are dropped, the order is fixed: untrusted comment, signature, trusted
  // comment, global signature. Further lines are ignored.
  if (lines.size() < 4 || !lines[0].starts_with("untrusted comment:") ||
      !lines[2].starts_with("trusted comment: ")) {
    return Failure{"the signature is not a minisign signature"};
  }
  const auto raw = base64_decode(lines[1]);
  const auto global = base64_decode(lines[3]);
  // 74 bytes are 2 of algorithm, 8 of key id and 64 of signature; the global signature is 64 bytes
  // with no header.
  if (!raw || raw->size() != 74 || !global || global->size() != 64) {
    return Failure{"the signature is not a minisign signature"};
  }
  MinisignSignature sig;
  // The two marks differ only in case: "ED" means the hash was signed, "Ed" the data itself.
  if (raw->compare(0, 2, "ED") == 0) {
    sig.prehashed = true;
  } else if (raw->compare(0, 2, "Ed") != 0) {
    return Failure{"the signature uses an unsupported algorithm"};
  }
  std::memcpy(sig.key_id.data(), raw->data() + 2, 8);
  std::memcpy(sig.signature.data(), raw->data() + 10, 64);
  sig.trusted_comment = std::string(lines[2].substr(std::strlen("trusted comment: ")));
  std::memcpy(sig.global_signature.data(), global->data(), 64);
  return sig;
}

Result<void> minisign_verify(const MinisignPublicKey& key, const MinisignSignature& signature,
                             std::span<const unsigned char> data) {
  if (!sodium_ready()) return Failure{"the signature library could not be initialised"};
  // The id only picks out a mismatched key early, with a clearer message; the proof is the
  // signature check below.
  if (key.key_id != signature.key_id) return Failure{"the signature was made with another key"};

  int rc;
  if (signature.prehashed) {
    // The maximum size is 64 bytes, the BLAKE2b-512 length; a shorter hash would not match what
    // was signed.
    unsigned char hash[crypto_generichash_BYTES_MAX];
    crypto_generichash(hash, sizeof hash, data.data(), data.size(), nullptr, 0);
    rc = crypto_sign_verify_detached(signature.signature.data(), hash, sizeof hash, key.key.data());
  } else {
    rc = crypto_sign_verify_detached(signature.signature.data(), data.data(), data.size(), key.key.data());
  }
  if (rc != 0) return Failure{"the signature does not match the file"};

  // Rebuilds the signed message: the 64 signature bytes, then the comment without its "trusted
  // comment: " prefix. Binding the two keeps a comment from being moved to another signature.
  std::vector<unsigned char> global(signature.signature.begin(), signature.signature.end());
  global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(),
                                  key.key.data()) != 0)
    return Failure{"the trusted comment of the signature was altered"};
  return {};
}

Result<MinisignPublicKey> parse_update_public_key(std::string_view public_key_base64) {
  const auto key_text = base64_decode(public_key_base64);
  if (!key_text) return Failure{"the configured public key is not base64 text"};
  return parse_minisign_public_key(*key_text);
}

// The key is parsed first, so a bad configured key is reported even when the update has no
// signature.
Result<void> verify_update_signature(std::string_view public_key_base64, std::string_view signature_base64,
                                     std::span<const unsigned char> data) {
  const auto key = parse_update_public_key(public_key_base64);
  if (!key) return Failure{key.error()};
  if (trim_blanks(signature_base64).empty()) return Failure{"the update carries no signature"};
  const auto sig_text = base64_decode(signature_base64);
  if (!sig_text) return Failure{"the update's signature is not base64 text"};
  const auto sig = parse_minisign_signature(*sig_text);
  if (!sig) return Failure{sig.error()};
  return minisign_verify(key.value(), sig.value(), data);
}

}  // namespace varnel::shell
