// File contents sent as a request body: which requests are taken, reading the body, and large
// writes collected from their parts.
#include "shell/content_request.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "shell/atomic_file.h"
#include "shell/file_parts.h"
#include "shell/gobject_ptr.h"
#include "test_files.h"

namespace varnel::shell {
namespace {

namespace fs = std::filesystem;

// The token the check expects; the "wrong token" row differs from it only in its last character.
constexpr const char* TOKEN = "0123456789abcdef0123456789abcdef";
constexpr const char* PAGE = "app://localhost/index.html";
const std::string ARGS = "%7B%22path%22%3A%22%2Fdata%2Fa.bin%22%7D";  // {"path":"/data/a.bin"}

// A bad token, a foreign origin and a foreign page all get the same "not allowed" text, so the
// answer does not tell which check failed. A wrong method and bad arguments have messages of their
// own. An absent origin is accepted for the read, but the literal origin "null" is refused.
TEST(ContentRequest, TakesOnlyTheBridgesOwnFileCalls) {
  const std::string not_allowed_write = "command `fs.write_file` is not allowed for this page";
  // Each request lists method, path, token, origin and percent-encoded arguments, with nullptr for
  // a header that was not sent. The field shown is the address of the page on display.
  const struct {
    const char* what;
    ContentRequest request;
    const char* shown;
    std::string error;  // empty: taken
  } table[] = {
      {"write", {"POST", "/.host/fs.write_file", TOKEN, "app://localhost", ARGS.c_str()}, PAGE, ""},
      {"read, no origin sent", {"GET", "/.host/fs.read_file", TOKEN, nullptr, ARGS.c_str()}, PAGE, ""},
      {"no token", {"POST", "/.host/fs.write_file", nullptr, "app://localhost", ARGS.c_str()}, PAGE, not_allowed_write},
      {"wrong token", {"POST", "/.host/fs.write_file", "0123456789abcdef0123456789abcdee", "app://localhost", ARGS.c_str()},
       PAGE, not_allowed_write},
      {"empty token", {"POST", "/.host/fs.write_file", "", "app://localhost", ARGS.c_str()}, PAGE, not_allowed_write},
      {"other origin", {"POST", "/.host/fs.write_file", TOKEN, "https://example.com", ARGS.c_str()}, PAGE, not_allowed_write},
      {"null origin", {"POST", "/.host/fs.write_file", TOKEN, "null", ARGS.c_str()}, PAGE, not_allowed_write},
      {"page not ours", {"POST", "/.host/fs.write_file", TOKEN, "app://localhost", ARGS.c_str()}, "https://example.com/",
       not_allowed_write},
      {"no page", {"POST", "/.host/fs.write_file", TOKEN, "app://localhost", ARGS.c_str()}, "", not_allowed_write},
      {"write by GET", {"GET", "/.host/fs.write_file", TOKEN, nullptr, ARGS.c_str()}, PAGE,
       "command `fs.write_file` cannot be sent by GET"},
      {"read by POST", {"POST", "/.host/fs.read_file", TOKEN, "app://localhost", ARGS.c_str()}, PAGE,
       "command `fs.read_file` cannot be sent by POST"},
      {"other command", {"POST", "/.host/fs.remove", TOKEN, "app://localhost", ARGS.c_str()}, PAGE,
       "command `fs.remove` cannot be sent by POST"},
      {"no arguments", {"POST", "/.host/fs.write_file", TOKEN, "app://localhost", nullptr}, PAGE,
       "invalid args for command `fs.write_file`: none were sent"},
      {"arguments not an object", {"POST", "/.host/fs.write_file", TOKEN, "app://localhost", "%5B1%5D"}, PAGE,
       "invalid args for command `fs.write_file`: the arguments must be a JSON object"},
      {"arguments not JSON", {"POST", "/.host/fs.write_file", TOKEN, "app://localhost", "%7Bpath"}, PAGE,
       "invalid args for command `fs.write_file`: the arguments must be a JSON object"},
  };
  for (const auto& row : table) {
    const auto call = check_content_request(row.request, TOKEN, row.shown);
    if (row.error.empty()) {
      ASSERT_TRUE(call.ok()) << row.what << ": " << call.error();
      EXPECT_EQ(call.value().args, nlohmann::json({{"path", "/data/a.bin"}})) << row.what;
      // Only the write, sent by POST, carries file contents in its body; the read by GET has none
      // to collect.
      EXPECT_EQ(call.value().with_body, row.request.method == "POST") << row.what;
    } else {
      ASSERT_FALSE(call.ok()) << row.what;
      EXPECT_EQ(call.error(), row.error) << row.what;
    }
  }
}

// The stream keeps its own reference to the bytes, which g_bytes_new copied, so it stays readable
// after data and the caller's string are gone. The caller owns the stream through the returned
// pointer.
GObjectPtr<GInputStream> memory_stream(const std::string& bytes) {
  GBytesPtr data(g_bytes_new(bytes.data(), bytes.size()));
  return adopt(g_memory_input_stream_new_from_bytes(data.get()));
}

using testing_support::slurp;

class ContentWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running side by side out of each other's folder.
    dir = fs::temp_directory_path() / ("varnel-content-" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
};

// The body is read whole, across the reader's chunks, and written in one atomic step; one over
// the cap is refused before anything is written.
TEST_F(ContentWrite, BodyIsWrittenWholeOrNotAtAll) {
  // The 17 bytes past 3 MiB leave a short last piece for a reader that works in chunks of a round
  // size.
  std::string contents(3 * 1024 * 1024 + 17, '\0');
  // The i * 7 pattern alone repeats every 256 bytes. Adding i >> 12 shifts it by one per 4096-byte
  // block, so byte 0 is 0 and byte 4096 is 1, and a dropped or swapped block shows up in the
  // comparison.
  for (std::size_t i = 0; i < contents.size(); ++i) contents[i] = static_cast<char>(i * 7 + (i >> 12));
  const fs::path target = dir / "shelf.bin";
  // The target starts with other contents, so the write has to replace a file and not just create
  // one.
  ASSERT_TRUE(write_file_atomically(target, std::string_view("old")).ok());

  // A cap equal to the length still passes. The temporary stream lives until the end of this
  // statement, which covers the whole read.
  const auto body = read_body(memory_stream(contents).get(), contents.size());
  ASSERT_TRUE(body.ok()) << body.error();
  ASSERT_TRUE(write_file_atomically(target, std::string_view(body.value())).ok());
  EXPECT_EQ(slurp(target), contents);

  // One byte less of cap turns the same body into an error instead of a shortened result.
  const auto too_long = read_body(memory_stream(contents).get(), contents.size() - 1);
  ASSERT_FALSE(too_long.ok());
  EXPECT_EQ(too_long.error(),
            "the file contents sent are too long: more than " + std::to_string(contents.size() - 1) + " bytes");
  // A null stream, as for a request without a body, reads as empty contents and not as an error.
  EXPECT_EQ(read_body(nullptr, 10).value(), "");
}

// A part carries its write's id, the path, its offset and the announced total. Offsets 0, 4 and 8
// with 4, 4 and 2 bytes reach the total of 10, and the add that reaches it returns the joined
// contents and closes the write.
TEST(FileParts, GivesTheContentsWholeWithTheLastPart) {
  FileParts parts;
  const fs::path path = "/data/big.bin";
  auto first = parts.add({"w1", path, 0, 10}, "0123");
  ASSERT_TRUE(first.ok());
  // An ok result holding no value means the part was kept and more are expected.
  EXPECT_FALSE(first.value().has_value());
  ASSERT_FALSE(parts.add({"w1", path, 4, 10}, "4567").value().has_value());
  const auto last = parts.add({"w1", path, 8, 10}, "89");
  ASSERT_TRUE(last.ok()) << last.error();
  EXPECT_EQ(last.value(), "0123456789");
  EXPECT_EQ(parts.open_writes(), 0u);
}

// After "0123" the next part must start at offset 4, name the same path and total, and not run
// past that total. Each row breaks one of these, or uses an id that was never begun. In "too
// much", 4 + 7 bytes make 11 where 10 were announced.
TEST(FileParts, APartOutOfPlaceEndsItsWrite) {
  const fs::path path = "/data/big.bin";
  const struct {
    const char* what;
    FilePart second;
    std::string bytes;
    std::string error;
  } table[] = {
      {"gap", {"w", path, 5, 10}, "56789", "the parts of the write of /data/big.bin came out of order"},
      {"repeated", {"w", path, 0 + 2, 10}, "234", "the parts of the write of /data/big.bin came out of order"},
      {"other file", {"w", "/data/other.bin", 4, 10}, "456789", "the parts of the write of /data/other.bin came out of order"},
      {"other length", {"w", path, 4, 12}, "456789", "the parts of the write of /data/big.bin came out of order"},
      {"too much", {"w", path, 4, 10}, "4567890", "the write of /data/big.bin sent more than the 10 bytes it announced"},
      {"never begun", {"x", path, 4, 10}, "456789", "the write of /data/big.bin lost its first part"},
  };
  for (const auto& row : table) {
    // A new collector for each row, so that no write left by an earlier row can affect the next.
    FileParts parts;
    ASSERT_TRUE(parts.add({"w", path, 0, 10}, "0123").ok());
    const auto added = parts.add(row.second, row.bytes);
    ASSERT_FALSE(added.ok()) << row.what;
    EXPECT_EQ(added.error(), row.error) << row.what;
    // The write is gone (or never was): its next part finds no beginning.
    EXPECT_FALSE(parts.add({row.second.write, path, 4, 10}, "456789").ok()) << row.what;
  }
}

// The loop runs up to and including MAX_OPEN_WRITES, so it begins one write more than is kept, and
// w0 makes room for the last. None completes, as each sends 2 of its 4 bytes.
TEST(FileParts, KeepsAFewOpenWritesAndDropsTheOldest) {
  FileParts parts;
  for (std::size_t i = 0; i <= FileParts::MAX_OPEN_WRITES; ++i) {
    ASSERT_TRUE(parts.add({"w" + std::to_string(i), "/data/f" + std::to_string(i), 0, 4}, "ab").ok());
  }
  EXPECT_EQ(parts.open_writes(), FileParts::MAX_OPEN_WRITES);
  // This part would fit w0 exactly; it fails only because the first part was dropped.
  EXPECT_FALSE(parts.add({"w0", "/data/f0", 2, 4}, "cd").ok());
  // The second oldest write still completes, so no more than one was dropped.
  EXPECT_EQ(parts.add({"w1", "/data/f1", 2, 4}, "cd").value(), "abcd");
  // Beginning a write again starts it afresh.
  ASSERT_TRUE(parts.add({"w2", "/data/f2", 0, 3}, "x").ok());
  // The new beginning also replaced the announced total, 4 by 3, so 1 + 2 bytes complete the write
  // and nothing of the earlier "ab" remains.
  EXPECT_EQ(parts.add({"w2", "/data/f2", 1, 3}, "yz").value(), "xyz");
}

}  // namespace
}  // namespace varnel::shell
