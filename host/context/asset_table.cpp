/*
 * Finds a page file by its path in a sorted table, cuts its compressed body out of one shared blob
 * and decompresses it. load chains the three steps, and a missing path and a failed decode both
 * come back as nullopt.
 */
#include "embedded_assets.h"

#include <algorithm>

#include <brotli/decode.h>

namespace varnel {

const AssetEntry* AssetTable::find(std::string_view path) const {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                             [](const AssetEntry& entry, std::string_view key) { return entry.path < key; });
  // lower_bound gives the first entry not less than the path, which may be another file.
  if (it == entries_.end() || it->path != path) return nullptr;
  return &*it;
}

std::span<const std::uint8_t> AssetTable::body(const AssetEntry& entry) const {
  // offset + size could wrap around, the subtraction cannot: blob 100, offset 90, size 20 compares
  // 20 > 10 and gives an empty span.
  if (entry.offset > blob_.size() || entry.size > blob_.size() - entry.offset) return {};
  return blob_.subspan(entry.offset, entry.size);
}

std::optional<std::vector<std::uint8_t>> AssetTable::load(std::string_view path) const {
  const AssetEntry* entry = find(path);
  if (entry == nullptr) return std::nullopt;
  return brotli_decompress(body(*entry), entry->original_size);
}

std::optional<std::vector<std::uint8_t>> load_asset(std::string_view path) {
  return EMBEDDED_ASSETS.load(path);
}

std::optional<std::vector<std::uint8_t>> brotli_decompress(std::span<const std::uint8_t> compressed,
                                                           std::size_t expected_size) {
  std::vector<std::uint8_t> out(expected_size);
  // The decoder wants a non-null output pointer even for an empty file.
  std::uint8_t empty = 0;
  // Room available going in, bytes written coming out.
  std::size_t decoded = expected_size;
  BrotliDecoderResult result =
      BrotliDecoderDecompress(compressed.size(), compressed.data(), &decoded, out.empty() ? &empty : out.data());
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != expected_size) return std::nullopt;
  return out;
}

}  // namespace varnel
