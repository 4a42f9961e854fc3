#include <gtest/gtest.h>

#include <string>

#include "framework/asset_table.h"
#include "lib/build_generated_context.h"

namespace tessary {
namespace {

using framework::decompress_asset;

// The table compiled into this program: the PDF.js files the preview loads travel with their licences.
TEST(BuiltAssetTable, CarriesPdfJsFilesWithTheirLicences) {
  const auto context = build_generated_context();
  ASSERT_NE(context.assets, nullptr);
  for (const char* path : {"/pdf-assets/LICENSE", "/pdf-assets/cmaps/LICENSE", "/pdf-assets/iccs/LICENSE",
                           "/pdf-assets/wasm/openjpeg.wasm", "/index.html"}) {
    EXPECT_NE(context.assets->find(path), nullptr) << path;
  }
  const auto* licence = context.assets->find("/pdf-assets/LICENSE");
  ASSERT_NE(licence, nullptr);
  auto text = decompress_asset(*licence);
  ASSERT_TRUE(text);
  EXPECT_NE(std::string(text->begin(), text->end()).find("Apache License"), std::string::npos);
}

}  // namespace
}  // namespace tessary
