#include "framework/download_names.h"

#include <gtest/gtest.h>

#include <set>

namespace tessary::framework {
namespace {

TEST(DownloadNames, ReducesTheSuggestionToAPlainFileName) {
  EXPECT_EQ(plain_download_name("Tessary-邀请-AB12.png"), "Tessary-邀请-AB12.png");
  EXPECT_EQ(plain_download_name("../../.bashrc"), ".bashrc");
  EXPECT_EQ(plain_download_name("C:\\Users\\x\\evil.png"), "evil.png");
  EXPECT_EQ(plain_download_name("a\nb\x7f.png"), "ab.png");
  EXPECT_EQ(plain_download_name("  "), "download");
  EXPECT_EQ(plain_download_name("dir/.."), "download");
  EXPECT_EQ(plain_download_name(""), "download");
}

TEST(DownloadNames, NumbersTheNameBeforeTheExtensionUntilItIsFree) {
  std::set<std::string> taken = {"/d/a.png", "/d/a (1).png"};
  const auto is_taken = [&](const std::string& path) { return taken.contains(path); };
  EXPECT_EQ(unused_download_path("/d", "b.png", is_taken), "/d/b.png");
  EXPECT_EQ(unused_download_path("/d", "a.png", is_taken), "/d/a (2).png");
  taken = {"/d/.profile", "/d/notes"};
  EXPECT_EQ(unused_download_path("/d", ".profile", is_taken), "/d/.profile (1)");
  EXPECT_EQ(unused_download_path("/d", "notes", is_taken), "/d/notes (1)");
}

TEST(DownloadNames, AcceptsOnlyObjectUrlsOfTheAppOrigin) {
  EXPECT_TRUE(is_app_blob_uri("blob:tessary://localhost/6f1c", "tessary://localhost"));
  EXPECT_FALSE(is_app_blob_uri("blob:tessary://localhost.evil/6f1c", "tessary://localhost"));
  EXPECT_FALSE(is_app_blob_uri("blob:https://example.test/6f1c", "tessary://localhost"));
  EXPECT_FALSE(is_app_blob_uri("tessary://localhost/index.html", "tessary://localhost"));
}

}  // namespace
}  // namespace tessary::framework
