#pragma once
// The page's files, compiled into the program as brotli bodies and decompressed per request.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/result.h"

namespace tessary::framework {

struct AssetEntry {
  std::string_view path;  // "/index.html", "/assets/...", "/pdf-assets/..."
  const std::uint8_t* data;
  std::size_t size;        // compressed
  std::size_t plain_size;  // decompressed
};

class AssetTable {
 public:
  // `entries` must be sorted by path (the generator sorts them).
  AssetTable(std::span<const AssetEntry> entries, std::span<const std::string_view> global_script_hashes)
      : entries_(entries), global_script_hashes_(global_script_hashes) {}

  const AssetEntry* find(std::string_view path) const;  // exact path
  std::span<const AssetEntry> entries() const { return entries_; }
  std::span<const std::string_view> global_script_hashes() const { return global_script_hashes_; }

 private:
  std::span<const AssetEntry> entries_;
  std::span<const std::string_view> global_script_hashes_;
};

// The lookup the page relies on: a trailing "/" removed, an empty path meaning "index.html", then the
// path itself, with ".html", with "/index.html", and finally "index.html".
const AssetEntry* resolve_asset(const AssetTable& table, std::string_view request_path);

// MIME type by extension; "application/octet-stream" when unknown.
std::string_view mime_type_for(std::string_view path);

bool is_html(std::string_view path);

Result<Bytes> decompress_asset(const AssetEntry& entry);

}  // namespace tessary::framework
