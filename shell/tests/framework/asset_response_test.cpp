/*
 * Tests how an app-scheme request path is resolved and how the resolved target becomes a response.
 * resolve_app_request sends a path under /__bridge/reply/ to a byte reply carrying the rest as its
 * token. Any other path goes to a file in the asset table, falling back to /index.html, or to
 * NotFound when the table has no page. asset_response turns an AssetEntry into a 200 response with
 * headers, and byte_reply_response wraps stashed bytes. Headers are compared as maps, so the order
 * they were added in does not matter.
 */
#include "framework/asset_response.h"

#include <gtest/gtest.h>

#include <map>

#include "framework/tiny_asset_table.h"

namespace tessary::framework {
namespace {

// Built once on first use and kept for the process, so every test resolves against the same two
// files through table().
const TinyTable& files() {
  static const TinyTable table{{"/index.html", "<!doctype html>"}, {"/assets/app.js", "export {}"}};
  return table;
}

// The map ignores header order; a header name given twice would keep only its first value here.
std::map<std::string, std::string> headers_of(const AssetResponse& response) {
  return {response.headers.begin(), response.headers.end()};
}

// Turns the body into text so a failed comparison prints readable content.
std::string text_of(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(AppSchemeRequest, PathsNameAByteAnswerAFileOrNothing) {
  const auto table = files().table();
  struct Case {
    const char* path;
    AppSchemeTarget::Kind kind;
    const char* token_or_file;
  };
  // An empty token after the reply prefix still counts as a byte reply. Page routes such as
  // /settings/profile and a missing script both fall back to /index.html.
  for (const auto& c : {
           Case{"/__bridge/reply/abc123", AppSchemeTarget::Kind::ByteReply, "abc123"},
           Case{"/__bridge/reply/", AppSchemeTarget::Kind::ByteReply, ""},
           Case{"/", AppSchemeTarget::Kind::Asset, "/index.html"},
           Case{"/settings/profile", AppSchemeTarget::Kind::Asset, "/index.html"},  // the page's own routes
           Case{"/assets/app.js", AppSchemeTarget::Kind::Asset, "/assets/app.js"},
           Case{"/assets/missing.js", AppSchemeTarget::Kind::Asset, "/index.html"},
       }) {
    const auto target = resolve_app_request(table, c.path);
    EXPECT_EQ(target.kind, c.kind) << c.path;
    // Only the field that matches the kind is checked: the token for replies, the resolved entry's
    // path for assets.
    if (c.kind == AppSchemeTarget::Kind::ByteReply) {
      EXPECT_EQ(target.token, c.token_or_file) << c.path;
    } else {
      // ASSERT ends the test before a null asset could be dereferenced.
      ASSERT_NE(target.asset, nullptr) << c.path;
      EXPECT_EQ(target.asset->path, c.token_or_file) << c.path;
    }
  }
  // With an empty table there is no /index.html to fall back to, so even "/" resolves to NotFound.
  const std::vector<AssetEntry> none;
  EXPECT_EQ(resolve_app_request(AssetTable(none, {}), "/").kind, AppSchemeTarget::Kind::NotFound);
}

TEST(AssetResponse, HtmlCarriesThePolicyAndIsRecheckedOtherFilesAreNotStored) {
  const auto table = files().table();
  const std::string csp = "default-src 'self'";

  // The find result is dereferenced unchecked because both paths are in the fixed table.
  auto page = asset_response(*table.find("/index.html"), csp);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_EQ(page->reason, "OK");
  EXPECT_EQ(page->content_type, "text/html");
  // HTML gets no-cache plus the policy passed in; the script below gets no-store and no policy
  // header.
  EXPECT_EQ(headers_of(*page),
            (std::map<std::string, std::string>{
                {"Content-Type", "text/html"}, {"Cache-Control", "no-cache"}, {"Content-Security-Policy", csp}}));
  EXPECT_EQ(text_of(page->body), "<!doctype html>");

  auto script = asset_response(*table.find("/assets/app.js"), csp);
  ASSERT_TRUE(script);
  EXPECT_EQ(headers_of(*script),
            (std::map<std::string, std::string>{{"Content-Type", std::string(mime_type_for(".js"))},
                                                {"Cache-Control", "no-store"}}));
  EXPECT_EQ(text_of(script->body), "export {}");
}

TEST(AssetResponse, ACorruptBodyIsAnErrorNotAResponse) {
  AssetEntry corrupt = *files().table().find("/index.html");
  // With size set to 3 the entry no longer matches its stored body, and asset_response returns an
  // empty result instead of a response.
  corrupt.size = 3;
  EXPECT_FALSE(asset_response(corrupt, "csp"));
}

TEST(AssetResponse, ByteAnswersAreOpaqueAndNeverStored) {
  const auto response = byte_reply_response(Bytes{1, 2, 3});
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.content_type, "application/octet-stream");
  EXPECT_EQ(headers_of(response), (std::map<std::string, std::string>{{"Content-Type", "application/octet-stream"},
                                                                      {"Cache-Control", "no-store"}}));
  EXPECT_EQ(response.body, (Bytes{1, 2, 3}));
  // Only the status of the 404 is checked.
  EXPECT_EQ(not_found_response().status, 404);
}

}  // namespace
}  // namespace tessary::framework
