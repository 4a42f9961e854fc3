/*
 * Tests resolve_asset's fallbacks, decompress_asset and mime_type_for against a small in-memory
 * TinyTable. Going by the cases, a request can resolve in several ways. It may match a file
 * exactly, match once a trailing slash is dropped or a leading slash added, or match as path.html
 * or path/index.html. Anything else falls back to /index.html. A table without a page gives
 * nullptr.
 */
#include <gtest/gtest.h>

#include "framework/asset_table.h"
#include "framework/tiny_asset_table.h"

namespace tessary::framework {
namespace {

const TinyTable& tiny() {
  // The last body is four bytes starting with a NUL, built with an explicit length so the zero
  // byte is not taken as a string terminator.
  static const TinyTable table{{"/index.html", "<!doctype html>"},
                               {"/assets/app.js", "export {}"},
                               {"/docs.html", "docs"},
                               {"/guide/index.html", "guide"},
                               {"/pdf-assets/wasm/openjpeg.wasm", std::string("\0asm", 4)}};
  return table;
}

TEST(AssetLookup, FallbacksServeThePage) {
  const auto table = tiny().table();
  // For example, "/docs" finds /docs.html and "/guide" finds /guide/index.html, while
  // "/conversations/12" has no file and gets the page.
  const std::pair<const char*, const char*> cases[] = {
      {"/", "/index.html"},
      {"", "/index.html"},
      {"/index.html", "/index.html"},
      {"/assets/app.js", "/assets/app.js"},
      {"/assets/app.js/", "/assets/app.js"},
      {"/docs", "/docs.html"},
      {"/guide", "/guide/index.html"},
      {"/guide/", "/guide/index.html"},
      {"/conversations/12", "/index.html"},
      {"/assets/missing.js", "/index.html"},
      {"assets/app.js", "/assets/app.js"},
  };
  for (const auto& [request, served] : cases) {
    const auto* entry = resolve_asset(table, request);
    ASSERT_NE(entry, nullptr) << request;
    EXPECT_EQ(entry->path, served) << request;
  }
}

TEST(AssetLookup, NothingWithoutAPage) {
  const std::vector<AssetEntry> none;
  EXPECT_EQ(resolve_asset(AssetTable(none, {}), "/"), nullptr);
}

TEST(AssetLookup, BodiesDecompressIntact) {
  const auto table = tiny().table();
  auto body = decompress_asset(*table.find("/pdf-assets/wasm/openjpeg.wasm"));
  ASSERT_TRUE(body);
  EXPECT_EQ(std::string(body->begin(), body->end()), std::string("\0asm", 4));

  AssetEntry corrupt = *table.find("/index.html");
  // A plain_size one byte larger than the real body must make decompression fail, not return a
  // padded or short result.
  corrupt.plain_size += 1;
  EXPECT_FALSE(decompress_asset(corrupt));
}

TEST(MimeTypes, ByExtension) {
  // Matching ignores case (.PNG) and treats .mjs as JavaScript; no extension, or an unlisted one
  // like .bcmap, gives application/octet-stream.
  const std::pair<const char*, const char*> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/index-x.js", "text/javascript"},
      {"/a/pdf.worker.min.mjs", "text/javascript"},
      {"/x.wasm", "application/wasm"},
      {"/x.css", "text/css"},
      {"/logo.PNG", "image/png"},
      {"/f.ttf", "font/ttf"},
      {"/cmaps/LICENSE", "application/octet-stream"},
      {"/x.bcmap", "application/octet-stream"},
  };
  for (const auto& [path, type] : cases) EXPECT_EQ(mime_type_for(path), type) << path;
}

}  // namespace
}  // namespace tessary::framework
