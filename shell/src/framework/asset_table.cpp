/*
 * Serves the page's compiled-in files by path. find does a binary search over entries that must
 * already be sorted by path, and resolve_asset runs a fixed list of candidate keys through find.
 * mime_type_for maps the last extension of the final path segment to a content type, and is_html
 * is built on it. decompress_asset expands an entry's brotli body into a buffer of exactly the
 * recorded plain size.
 */
#include "asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <utility>

namespace tessary::framework {

const AssetEntry* AssetTable::find(std::string_view path) const {
  // lower_bound gives the first entry whose path is not less than `path`, so the next line still
  // has to check for an exact match before answering.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                             [](const AssetEntry& e, std::string_view p) { return e.path < p; });
  return (it != entries_.end() && it->path == path) ? &*it : nullptr;
}

static std::string with_leading_slash(std::string_view path) {
  std::string key(path);
  // For example, "app.js" becomes "/app.js". A path that already starts with "/" is kept as it is.
  if (key.empty() || key.front() != '/') key.insert(key.begin(), '/');
  return key;
}

const AssetEntry* resolve_asset(const AssetTable& table, std::string_view request_path) {
  std::string path(request_path);
  // Only one trailing slash is removed. "docs/" becomes "docs", and "/" becomes "", which then
  // falls to "index.html".
  if (!path.empty() && path.back() == '/') path.pop_back();
  if (path.empty()) path = "index.html";

  const std::string key = with_leading_slash(path);
  // For "docs" the order is "/docs", "/docs.html", "/docs/index.html", "/index.html". Any path
  // without a match therefore gets "/index.html", and nullptr comes back only when the table lacks
  // that entry too.
  for (const auto& candidate : {key, key + ".html", key + "/index.html", std::string("/index.html")}) {
    if (const auto* entry = table.find(candidate)) return entry;
  }
  return nullptr;
}

std::string_view mime_type_for(std::string_view path) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kTypes{{
      {".html", "text/html"},
      {".js", "text/javascript"},
      {".mjs", "text/javascript"},
      {".css", "text/css"},
      {".json", "application/json"},
      {".map", "application/json"},
      {".wasm", "application/wasm"},
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".svg", "image/svg+xml"},
      {".webp", "image/webp"},
      {".ico", "image/x-icon"},
      {".woff", "font/woff"},
      {".woff2", "font/woff2"},
      {".ttf", "font/ttf"},
      {".otf", "font/otf"},
      {".pfb", "application/x-font-type1"},
      {".bcmap", "application/octet-stream"},
      {".icc", "application/vnd.iccprofile"},
      {".txt", "text/plain"},
      {".md", "text/markdown"},
      {".xml", "application/xml"},
  }};
  // Only the last path segment is examined, so a dot in a directory name does not count: "/a.b/c"
  // has no extension and gets octet-stream.
  const auto slash = path.rfind('/');
  const auto name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  // The suffix keeps its dot and is lowercased, so "LOGO.PNG" gives ".png" and "image/png". Only
  // the last extension counts, so "x.tar.gz" gives ".gz", which is not listed.
  std::string ext(name.substr(dot));
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& [suffix, type] : kTypes) {
    if (suffix == ext) return type;
  }
  return "application/octet-stream";
}

bool is_html(std::string_view path) { return mime_type_for(path) == "text/html"; }

Result<Bytes> decompress_asset(const AssetEntry& entry) {
  Bytes plain(entry.plain_size);
  // An empty asset returns without calling the decoder.
  if (entry.plain_size == 0) return plain;
  // decoded_size is in/out: it starts as the buffer's capacity and the decoder sets it to the
  // bytes written.
  std::size_t decoded_size = plain.size();
  const auto status = BrotliDecoderDecompress(entry.size, entry.data, &decoded_size, plain.data());
  // The result must be both a success and exactly plain_size bytes, so a body that decodes to
  // fewer bytes is refused as well.
  if (status != BROTLI_DECODER_RESULT_SUCCESS || decoded_size != entry.plain_size) {
    return fail("asset " + std::string(entry.path) + " is corrupt");
  }
  return plain;
}

}  // namespace tessary::framework
