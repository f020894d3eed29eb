#pragma once
// The page, compiled into the executable: a table of brotli-compressed files keyed by path.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace varnel {

// One file of the page. Several entries may point at the same stored body.
struct AssetEntry {
  std::string_view path;       // begins with "/", e.g. "/index.html"
  std::size_t offset;          // of the compressed body within the blob
  std::size_t size;            // of the compressed body
  std::size_t original_size;   // of the decompressed file
};

class AssetTable {
 public:
  // `entries` must be sorted by path bytes; every body must lie inside `blob`.
  constexpr AssetTable(std::span<const AssetEntry> entries, std::span<const std::uint8_t> blob)
      : entries_(entries), blob_(blob) {}

  // Exact, case-sensitive lookup; nullptr when no entry has this path.
  const AssetEntry* find(std::string_view path) const;

  // The compressed body of an entry of this table.
  std::span<const std::uint8_t> body(const AssetEntry& entry) const;

  // The decompressed file, or nothing when the path has no entry or its body is damaged.
  std::optional<std::vector<std::uint8_t>> load(std::string_view path) const;

  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  std::span<const AssetEntry> entries_;
  std::span<const std::uint8_t> blob_;
};

// The table generated from the page build (scripts/gen_assets.py).
extern const AssetTable EMBEDDED_ASSETS;

// Decompressed file of the page at `path`, or nothing.
std::optional<std::vector<std::uint8_t>> load_asset(std::string_view path);

// Decodes one complete brotli stream; `expected_size` is the exact decoded size.
std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed,
                                                           std::size_t expected_size);

}  // namespace varnel
