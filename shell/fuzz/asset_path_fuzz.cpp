// The app scheme's lookup of a request path in the asset table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/asset_table.h"

using namespace tessary::framework;

// Each input is a request path: a match's stored path and the raw input both reach mime_type_for,
// so found and unfound paths are both exercised.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::uint8_t body[] = {0};
  // Built once for all inputs; every entry shares one one-byte body, since only the paths are
  // looked up.
  static const std::array<AssetEntry, 5> entries{{
      {"/assets/index-abc.js", body, 1, 1},
      {"/docs/index.html", body, 1, 1},
      {"/index.html", body, 1, 1},
      {"/pdf-assets/viewer.wasm", body, 1, 1},
      {"/settings.html", body, 1, 1},
  }};
  static const AssetTable table(entries, {});
  const std::string_view path(reinterpret_cast<const char*>(data), size);
  if (const AssetEntry* entry = resolve_asset(table, path)) {
    (void)mime_type_for(entry->path);
    (void)is_html(entry->path);
  }
  (void)mime_type_for(path);
  return 0;
}
