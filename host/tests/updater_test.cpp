/*
 * Exercises the updater from signature check to swapped folder, with keys and archives generated
 * in memory. TestKey writes key and signature texts in minisign form, make_archive packs files
 * into a compressed tar, and the UpdaterInstall fixture lays out an old installation in a scratch
 * folder. The install tests build an archive, sign its finished bytes, call install_update and
 * then inspect the folder on disk. Separate tests cover manifest parsing, version order and the
 * refusal of plain HTTP.
 */
#include <gtest/gtest.h>

#include <archive.h>
#include <archive_entry.h>
#include <sodium.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "shell/base64.h"
#include "shell/capabilities/minisign.h"
#include "shell/capabilities/updater.h"
#include "test_files.h"

namespace varnel::shell {
namespace {
namespace fs = std::filesystem;

using Bytes = std::vector<unsigned char>;

Bytes bytes_of(std::string_view s) { return Bytes(s.begin(), s.end()); }
std::string b64(const Bytes& b) { return base64_encode(b); }
std::string b64(std::string_view s) { return b64(bytes_of(s)); }

// A minisign key pair made here, in the key and signature file forms.
struct TestKey {
  unsigned char pk[crypto_sign_PUBLICKEYBYTES];
  unsigned char sk[crypto_sign_SECRETKEYBYTES];
  // The key id goes into both the public key and the signatures, which lets a verifier pair them
  // up.
  unsigned char id[8];

  TestKey() {
    // libsodium must be initialised before its other calls. It returns 1 when that was already
    // done, which is normal here because tests create several keys.
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(pk, sk);
    randombytes_buf(id, sizeof id);
  }

  // base64 of the public-key file, as the configuration holds it.
  std::string public_key_config() const {
    // The binary part is 2 algorithm bytes, 8 id bytes and 32 key bytes, 42 in total. It is base64
    // encoded inside the text, and the whole text is then encoded once more.
    Bytes raw = bytes_of("Ed");
    raw.insert(raw.end(), id, id + 8);
    raw.insert(raw.end(), pk, pk + 32);
    return b64("untrusted comment: minisign public key\n" + b64(raw) + "\n");
  }

  // base64 of a signature file over data.
  std::string sign(const Bytes& data, bool prehashed = true, std::string trusted = "timestamp:1\tfile:app.tar.gz") const {
    unsigned char sig[64];
    // The modern form signs a 64-byte BLAKE2b hash of the data; the legacy form signs the data
    // itself.
    if (prehashed) {
      unsigned char hash[crypto_generichash_BYTES_MAX];
      crypto_generichash(hash, sizeof hash, data.data(), data.size(), nullptr, 0);
      crypto_sign_detached(sig, nullptr, hash, sizeof hash, sk);
    } else {
      crypto_sign_detached(sig, nullptr, data.data(), data.size(), sk);
    }
    // These two letters tell the verifier which form was used, so they must agree with the branch
    // above. With id and signature the block is 2 + 8 + 64 = 74 bytes.
    Bytes raw = bytes_of(prehashed ? "ED" : "Ed");
    raw.insert(raw.end(), id, id + 8);
    raw.insert(raw.end(), sig, sig + 64);
    // The second signature covers the first signature followed by the trusted comment, without its
    // "trusted comment: " label. That ties the comment to this one signature.
    Bytes global(sig, sig + 64);
    global.insert(global.end(), trusted.begin(), trusted.end());
    unsigned char gsig[64];
    crypto_sign_detached(gsig, nullptr, global.data(), global.size(), sk);
    return b64("untrusted comment: signature from minisign secret key\n" + b64(raw) + "\ntrusted comment: " + trusted +
               "\n" + b64(Bytes(gsig, gsig + 64)) + "\n");
  }
};

TEST(UpdaterSignature, GoodWrongKeyTamperedMissing) {
  const TestKey key, other;
  const Bytes archive = bytes_of("the archive bytes");
  // Same length as the archive, with only the last byte changed, so a length check alone could not
  // notice it.
  const Bytes tampered = bytes_of("the archive bytez");

  EXPECT_TRUE(verify_update_signature(key.public_key_config(), key.sign(archive), archive));
  EXPECT_TRUE(verify_update_signature(key.public_key_config(), key.sign(archive, false), archive));  // legacy "Ed"

  // Each row spoils one part of an otherwise good key, signature and data triple; what is printed
  // when a row is wrongly accepted.
  struct Bad {
    std::string what, key, sig;
    Bytes data;
  } cases[] = {
      {"wrong key", key.public_key_config(), other.sign(archive), archive},
      {"tampered archive", key.public_key_config(), key.sign(archive), tampered},
      {"legacy tampered", key.public_key_config(), key.sign(archive, false), tampered},
      {"missing signature", key.public_key_config(), "", archive},
      {"garbage signature", key.public_key_config(), "bm90IGEgc2lnbmF0dXJl", archive},
      {"bad key", "AAAA", key.sign(archive), archive},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(verify_update_signature(c.key, c.sig, c.data)) << c.what;
  }
}

TEST(UpdaterSignature, AlteredTrustedCommentIsRefused) {
  const TestKey key;
  const Bytes archive = bytes_of("payload");
  // sign returns the file in base64, so it has to be decoded before the comment can be edited and
  // encoded again afterwards.
  auto file = *base64_decode(key.sign(archive));
  const auto at = file.find("timestamp:1");
  ASSERT_NE(at, std::string::npos);
  // Only one digit changes. The archive signature still holds, so the refusal has to come from the
  // second signature, which the error text below confirms.
  file.replace(at, 11, "timestamp:2");
  const auto verified = verify_update_signature(key.public_key_config(), b64(file), archive);
  ASSERT_FALSE(verified);
  EXPECT_NE(verified.error().find("trusted comment"), std::string::npos);
}

TEST(UpdaterSignature, ParsesAMinisignKeyFile) {
  // A key file as the minisign tool writes it (key id 45B195E2E5D08F71).
  const std::string text =
      "untrusted comment: minisign public key: 45B195E2E5D08F71\n"
      "RWRxj9Dl4pWxRWV2wZYeNr6UY0Rdu6lDQzQF+HbKml9TC4D0YXYR8qcz\n";
  const auto key = parse_minisign_public_key(text);
  ASSERT_TRUE(key) << key.error();
  // The id is stored lowest byte first: the printed id ends in 71, which is byte 0, and starts
  // with 45, which is byte 7.
  EXPECT_EQ(key.value().key_id[0], 0x71);
  EXPECT_EQ(key.value().key_id[7], 0x45);
  // Four base64 characters carry 3 bytes, far short of the 42 a key needs.
  EXPECT_FALSE(parse_minisign_public_key("untrusted comment: x\nAAAA\n"));
}

TEST(UpdaterManifest, Parsing) {
  const auto parsed = parse_update_manifest(R"({"version":"4.2.0","notes":"n","pub_date":"2026-01-02T00:00:00Z",
    "platforms":{"darwin-x86_64":{"url":"https://x/mac","signature":"s1"},
                 "linux-x86_64":{"url":"https://x/linux.tar.gz","signature":"s2"}}})");
  ASSERT_TRUE(parsed) << parsed.error();
  const UpdateManifest& m = parsed.value();
  EXPECT_EQ(m.version, "4.2.0");
  // The manifest lists two platforms, and the parser takes url and signature from the linux-x86_64
  // entry even though it comes second.
  EXPECT_EQ(m.url, "https://x/linux.tar.gz");
  EXPECT_EQ(m.signature, "s2");
  EXPECT_EQ(m.notes, "n");
  EXPECT_EQ(m.pub_date, "2026-01-02T00:00:00Z");

  // Covers text that is not a JSON object, a missing or unreadable version, no entry for this
  // platform, and an entry without a url.
  const char* bad[] = {
      "not json",
      "[]",
      R"({"notes":"no version"})",
      R"({"version":"soon","url":"https://x"})",
      R"({"version":"4.2.0","platforms":{"darwin-x86_64":{"url":"https://x"}}})",
      R"({"version":"4.2.0","platforms":{"linux-x86_64":{"signature":"s"}}})",
  };
  for (const char* text : bad) EXPECT_FALSE(parse_update_manifest(text)) << text;
}

TEST(UpdaterManifest, VersionOrder) {
  EXPECT_TRUE(version_is_newer("4.1.7", "4.1.6"));
  // Parts compare as numbers: 10 is above 9, although as text 4.10.0 would sort before 4.9.9.
  EXPECT_TRUE(version_is_newer("4.10.0", "4.9.9"));
  // A leading v is ignored and a version may have fewer than three parts.
  EXPECT_TRUE(version_is_newer("v5", "4.1.6"));
  // A pre-release ranks below the release with the same numbers.
  EXPECT_TRUE(version_is_newer("4.1.6", "4.1.6-beta.1"));
  EXPECT_FALSE(version_is_newer("4.1.6", "4.1.6"));
  EXPECT_FALSE(version_is_newer("4.1.5", "4.1.6"));
  EXPECT_FALSE(version_is_newer("4.1.7-rc.1", "4.1.7"));
  // A version that cannot be read is not newer, so it does not trigger an update.
  EXPECT_FALSE(version_is_newer("x", "4.1.6"));
}

TEST(UpdaterManifest, RefusesPlainHttp) {
  const auto got = https_get("http://127.0.0.1:1/updater.json", std::nullopt);
  ASSERT_FALSE(got);
  // Looking for this word tells a refused scheme apart from an ordinary connection failure.
  EXPECT_NE(got.error().find("insecure"), std::string::npos);
}

// A gzip-compressed tar of the given files (name -> text, executable when the name is the program).
Bytes make_archive(const std::vector<std::pair<std::string, std::string>>& files) {
  archive* a = archive_write_new();
  archive_write_add_filter_gzip(a);
  archive_write_set_format_pax_restricted(a);
  // Output goes to a fixed buffer of 1 MiB, so the packed files must stay small.
  std::vector<unsigned char> out(1 << 20);
  size_t used = 0;
  archive_write_open_memory(a, out.data(), out.size(), &used);
  for (const auto& [name, text] : files) {
    archive_entry* e = archive_entry_new();
    archive_entry_set_pathname(e, name.c_str());
    // The size has to be set before the header is written, because the tar header records it ahead
    // of the data.
    archive_entry_set_size(e, static_cast<la_int64_t>(text.size()));
    archive_entry_set_filetype(e, AE_IFREG);
    archive_entry_set_perm(e, name == "varnel_desktop" ? 0755 : 0644);
    archive_write_header(a, e);
    archive_write_data(a, text.data(), text.size());
    archive_entry_free(e);
  }
  // Closing flushes the end of the tar and gzip streams, so used is final only after this call.
  archive_write_close(a);
  archive_write_free(a);
  // Cuts the unused rest of the buffer, which would otherwise be signed and installed as part of
  // the archive.
  out.resize(used);
  return out;
}

// Gives each test its own key and an old 4.1.6 installation. The scratch root holds nothing but
// the Varnel folder, which lets tests spot leftovers by counting entries.
class UpdaterInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    root = testing_support::fresh_test_dir("varnel-updater");
    fs::create_directories(root / "Varnel");
    std::ofstream(root / "Varnel" / "varnel_desktop") << "old program";
    std::ofstream(root / "Varnel" / "VERSION") << "4.1.6";
    settings.public_key = key.public_key_config();
    settings.install_dir = root / "Varnel";
    settings.executable_name = "varnel_desktop";
    settings.current_version = "4.1.6";
  }
  void TearDown() override { fs::remove_all(root); }

  // A file that cannot be opened reads as an empty string, so a missing file fails the comparisons
  // instead of throwing.
  std::string read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Called after a refused install. Besides the old contents it expects one entry directly under
  // root, so a staging or backup folder left behind would fail the test.
  void expect_old_install_intact() {
    EXPECT_EQ(read(root / "Varnel" / "VERSION"), "4.1.6");
    EXPECT_EQ(read(root / "Varnel" / "varnel_desktop"), "old program");
    // Nothing left beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
  }

  // Built before SetUp runs, which copies its public half into the settings; archives signed with
  // it therefore match.
  TestKey key;
  fs::path root;
  UpdaterSettings settings;
};

TEST_F(UpdaterInstall, GoodSignatureSwapsInTheNewVersion) {
  const Bytes archive = make_archive({{"varnel_desktop", "new program"}, {"VERSION", "4.2.0"}, {"share/readme", "r"}});
  UpdateManifest update{"4.2.0", {}, {}, "https://x", key.sign(archive)};
  const auto installed = install_update(settings, update, archive);
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(read(root / "Varnel" / "VERSION"), "4.2.0");
  // The archive has no entry for the share folder itself, so unpacking must create it.
  EXPECT_EQ(read(root / "Varnel" / "share" / "readme"), "r");
  EXPECT_EQ(access((root / "Varnel" / "varnel_desktop").c_str(), X_OK), 0);
  // The replaced version must not remain beside the new one.
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
}

TEST_F(UpdaterInstall, NothingChangesWithoutAGoodSignature) {
  const TestKey other;
  const Bytes archive = make_archive({{"varnel_desktop", "evil"}, {"VERSION", "6.6.6"}});
  Bytes tampered = archive;
  // XOR with a nonzero value is certain to change the middle byte while the size stays the same.
  tampered[tampered.size() / 2] ^= 0x55;
  const struct {
    const char* what;
    std::string signature;
    Bytes data;
  } cases[] = {
      {"wrong key", other.sign(archive), archive},
      {"tampered archive", key.sign(archive), tampered},
      {"missing signature", "", archive},
  };
  for (const auto& c : cases) {
    UpdateManifest update{"6.6.6", {}, {}, "https://x", c.signature};
    EXPECT_FALSE(install_update(settings, update, c.data)) << c.what;
    // Checked after every row, so damage is pinned to the case that caused it.
    expect_old_install_intact();
  }
}

TEST_F(UpdaterInstall, BrokenOrEscapingArchiveLeavesOldInstall) {
  const Bytes not_archive = bytes_of("this is not an archive at all");
  const Bytes no_program = make_archive({{"VERSION", "4.2.0"}});
  const Bytes escaping = make_archive({{"../escaped", "x"}, {"varnel_desktop", "p"}});
  for (const Bytes* data : {&not_archive, &no_program, &escaping}) {
    // All three are signed with the right key, so the refusal must come from the contents:
    // unreadable data, no program file, or a path that climbs out of the folder.
    UpdateManifest update{"4.2.0", {}, {}, "https://x", key.sign(*data)};
    EXPECT_FALSE(install_update(settings, update, *data));
    expect_old_install_intact();
  }
  // Unpacked in a folder directly under root, the ../escaped entry would land here.
  EXPECT_FALSE(fs::exists(root / "escaped"));
}

}  // namespace
}  // namespace varnel::shell
