/*
 * Follows an asset from the table built into the program to the answer a page receives. A path is
 * looked up exactly, its stored bytes are cut from a shared blob and decompressed with Brotli, and
 * the result must have the recorded size. answer_asset_request puts URI parsing, a status and a
 * content type on top of that lookup. Small hand-made tables supply the damaged entries that the
 * embedded one should not contain.
 */
#include "embedded_assets.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "shell/asset_protocol.h"
#include "shell/content_type.h"

namespace varnel {
namespace {

std::string as_text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(EmbeddedAssets, StartPageIsTheEntryIndexHtml) {
  auto page = load_asset("/index.html");
  ASSERT_TRUE(page.has_value());
  // Looks for the page's own markup, which shows that the body was decompressed and belongs to
  // this path.
  EXPECT_NE(as_text(*page).find("<div id=\"root\">"), std::string::npos);
}

TEST(EmbeddedAssets, LookupIsExactAndCaseSensitive) {
  // Near misses: other letter case, no leading slash, a trailing blank, a shortened name, and
  // folders that only occur as the beginning of longer paths.
  for (std::string_view path : {"/INDEX.html", "/Index.html", "/index.HTML", "index.html", "/index.html ", "/index.htm",
                                "/", "", "/assets", "/textures/wood/iron"}) {
    EXPECT_EQ(EMBEDDED_ASSETS.find(path), nullptr) << path;
    EXPECT_FALSE(load_asset(path).has_value()) << path;
  }
}

TEST(EmbeddedAssets, FaviconAndAppIconShareOneBody) {
  const AssetEntry* favicon = EMBEDDED_ASSETS.find("/favicon.svg");
  const AssetEntry* icon = EMBEDDED_ASSETS.find("/app-icon.svg");
  ASSERT_NE(favicon, nullptr);
  ASSERT_NE(icon, nullptr);
  // Equal offsets show that the bytes are stored once; equal bodies alone would also be true of
  // two copies.
  EXPECT_EQ(favicon->offset, icon->offset);
  auto a = load_asset("/favicon.svg");
  auto b = load_asset("/app-icon.svg");
  ASSERT_TRUE(a && b);
  EXPECT_FALSE(a->empty());
  EXPECT_EQ(*a, *b);
}

TEST(EmbeddedAssets, EmptyFileDecompressesToEmptyBody) {
  auto placeholder = load_asset("/textures/wood/iron/.gitkeep");
  // An empty file is a value with no bytes, while a missing one is no value. Callers must test
  // has_value(), not the size.
  ASSERT_TRUE(placeholder.has_value());
  EXPECT_TRUE(placeholder->empty());
}

TEST(EmbeddedAssets, EveryEntryDecompressesToItsSizeInPathOrder) {
  const auto entries = EMBEDDED_ASSETS.entries();
  // Without this check an empty table would pass the loop untested.
  ASSERT_FALSE(entries.empty());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i > 0) {
      // Strictly ascending order also rules out duplicate paths.
      EXPECT_LT(entries[i - 1].path, entries[i].path) << "table must be sorted for lookup";
    }
    EXPECT_TRUE(entries[i].path.starts_with('/')) << entries[i].path;
    auto body = load_asset(entries[i].path);
    ASSERT_TRUE(body.has_value()) << entries[i].path;
    EXPECT_EQ(body->size(), entries[i].original_size) << entries[i].path;
    // Lookup must return this very entry, including the first and the last, where a search is most
    // easily off by one.
    EXPECT_EQ(EMBEDDED_ASSETS.find(entries[i].path), &entries[i]);
  }
}

TEST(AssetTable, DamagedOrOutOfRangeBodiesLoadNothing) {
  static const std::uint8_t blob[] = {0xde, 0xad, 0xbe, 0xef};
  // The numbers are offset, stored length and decompressed size. The first entry fits the
  // four-byte blob but is no valid Brotli data; the second would end at 2 + 100 = 102, far outside
  // it.
  static const AssetEntry entries[] = {
      {"/damaged.txt", 0, 4, 10},
      {"/outside.txt", 2, 100, 10},
  };
  AssetTable table(entries, blob);
  EXPECT_NE(table.find("/damaged.txt"), nullptr);
  EXPECT_FALSE(table.load("/damaged.txt").has_value());
  // A range outside the blob gives an empty span, and load then gives no value instead of reading
  // past the end.
  EXPECT_TRUE(table.body(entries[1]).empty());
  EXPECT_FALSE(table.load("/outside.txt").has_value());
}

TEST(AssetTable, DecompressionChecksTheRecordedSize) {
  auto page = EMBEDDED_ASSETS.find("/index.html");
  ASSERT_NE(page, nullptr);
  auto body = EMBEDDED_ASSETS.body(*page);
  // The size must match exactly: one byte less leaves no room for the output, and one more is not
  // filled by it.
  EXPECT_TRUE(brotli_decompress(body, page->original_size).has_value());
  EXPECT_FALSE(brotli_decompress(body, page->original_size - 1).has_value());
  EXPECT_FALSE(brotli_decompress(body, page->original_size + 1).has_value());
}

TEST(AssetProtocol, AnswersFromTheTableWithStatusAndType) {
  struct Case {
    std::string_view uri;
    unsigned status;
    std::string_view type;
  };
  // Query and fragment are dropped before the lookup. "/" is not turned into the start page, and
  // another host, an added port or another scheme gives 404 even when the path exists.
  for (const Case& c : {
           Case{"app://localhost/index.html", 200, "text/html"},
           Case{"app://localhost/index.html?v=1#top", 200, "text/html"},
           Case{"app://localhost/favicon.svg", 200, "image/svg+xml"},
           Case{"app://localhost/textures/wood/iron/.gitkeep", 200, "application/octet-stream"},
           Case{"app://localhost/INDEX.html", 404, "text/plain"},
           Case{"app://localhost/", 404, "text/plain"},
           Case{"app://elsewhere/index.html", 404, "text/plain"},
           Case{"app://localhost:8080/index.html", 404, "text/plain"},
           Case{"https://localhost/index.html", 404, "text/plain"},
       }) {
    shell::AssetResponse answer = shell::answer_asset_request(EMBEDDED_ASSETS, c.uri);
    EXPECT_EQ(answer.status, c.status) << c.uri;
    EXPECT_EQ(answer.content_type, c.type) << c.uri;
    // A refusal carries a type but no text.
    if (c.status != 200) {
      EXPECT_TRUE(answer.body.empty()) << c.uri;
    }
  }
  EXPECT_EQ(shell::answer_asset_request(EMBEDDED_ASSETS, "app://localhost/index.html").body, *load_asset("/index.html"));
}

TEST(ContentType, ByExtension) {
  struct Case {
    std::string_view path;
    std::string_view type;
  };
  // Only the extension of the last path segment counts, in any letter case: PHOTO.JPG is a JPEG,
  // while the ".js" in "/dir.js/file" belongs to a folder. A name without an extension or with an
  // unknown one falls back to application/octet-stream.
  for (const Case& c : {
           Case{"/index.html", "text/html"},
           Case{"/assets/index-B3Za.js", "text/javascript"},
           Case{"/assets/index-9f.css", "text/css"},
           Case{"/fonts/NotoSansJP-Regular.json", "application/json"},
           Case{"/assets/manifold-1a2b.wasm", "application/wasm"},
           Case{"/v4-main-logo-w.png", "image/png"},
           Case{"/textures/wood/spf/color.jpg", "image/jpeg"},
           Case{"/textures/texWoodB.bmp", "image/bmp"},
           Case{"/favicon.svg", "image/svg+xml"},
           Case{"/assets/camera-1.wav", "audio/wav"},
           Case{"/fonts/NotoSansJP/NotoSansJP-Bold.woff2", "font/woff2"},
           Case{"/fonts/NotoSansJP/NotoSansJP-Bold.ttf", "font/ttf"},
           Case{"/fonts/NotoSansJP/OFL.txt", "text/plain"},
           Case{"/TEXTURES/PHOTO.JPG", "image/jpeg"},
           Case{"/textures/wood/iron/.gitkeep", "application/octet-stream"},
           Case{"/LICENSE", "application/octet-stream"},
           Case{"/archive.tar.unknown", "application/octet-stream"},
           Case{"/dir.js/file", "application/octet-stream"},
       }) {
    EXPECT_EQ(shell::content_type_for_path(c.path), c.type) << c.path;
  }
}

}  // namespace
}  // namespace varnel
