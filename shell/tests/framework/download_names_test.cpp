/*
 * Tests the helpers for files the page downloads. plain_download_name reduces a suggested name to
 * one file name, and unused_download_path finds a free path in a directory. is_app_blob_uri admits
 * only blob URLs of the app origin, and download_report_script builds the script that tells the
 * page how a download ended. The report's argument is JSON, so every field of the outcome is
 * escaped as data.
 */
#include "framework/download_names.h"

#include <gtest/gtest.h>

#include <set>

namespace tessary::framework {
namespace {

TEST(DownloadNames, ReducesTheSuggestionToAPlainFileName) {
  // Non-ASCII text passes through, directory parts in either slash style are dropped, and control
  // characters including DEL are removed. A name that ends up blank or as .. becomes download.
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
  // A free name is used as it is. Otherwise " (n)" goes before the extension, counting from 1, so
  // with a.png and a (1).png taken the result is a (2).png. A name with a leading dot or no dot
  // gets the number at the end.
  EXPECT_EQ(unused_download_path("/d", "b.png", is_taken), "/d/b.png");
  EXPECT_EQ(unused_download_path("/d", "a.png", is_taken), "/d/a (2).png");
  taken = {"/d/.profile", "/d/notes"};
  EXPECT_EQ(unused_download_path("/d", ".profile", is_taken), "/d/.profile (1)");
  EXPECT_EQ(unused_download_path("/d", "notes", is_taken), "/d/notes (1)");
}

TEST(DownloadNames, AcceptsOnlyObjectUrlsOfTheAppOrigin) {
  EXPECT_TRUE(is_app_blob_uri("blob:tessary://localhost/6f1c", "tessary://localhost"));
  // The origin must be followed by a slash, so localhost.evil is refused, and the blob: prefix is
  // required.
  EXPECT_FALSE(is_app_blob_uri("blob:tessary://localhost.evil/6f1c", "tessary://localhost"));
  EXPECT_FALSE(is_app_blob_uri("blob:https://example.test/6f1c", "tessary://localhost"));
  EXPECT_FALSE(is_app_blob_uri("tessary://localhost/index.html", "tessary://localhost"));
}

TEST(DownloadNames, TellsThePageWhatBecameOfItsDownloadAsData) {
  using Kind = DownloadOutcome::Kind;
  // The call is guarded, so the script does nothing on a page without that object.
  const std::string call = "window.__TESSARY_IPC__&&window.__TESSARY_IPC__.downloaded(";
  struct Case {
    DownloadOutcome outcome;
    const char* report;
  };
  const Case cases[] = {
      {{Kind::saved, "/home/u/下载/Tessary-邀请-AB12 (1).png", ""},
       R"({"url":"blob:tessary://localhost/6f1c","status":"saved","path":"/home/u/\u4e0b\u8f7d/Tessary-\u9080\u8bf7-AB12 (1).png"})"},
      {{Kind::cancelled, "/d/a.png", ""}, R"({"url":"blob:tessary://localhost/6f1c","status":"cancelled"})"},
      {{Kind::failed, "/d/a.png", "Permission denied"},
       R"({"url":"blob:tessary://localhost/6f1c","status":"failed","path":"/d/a.png","message":"Permission denied"})"},
      // Failed before a destination was chosen: no path.
      {{Kind::failed, "", "Load request cancelled"},
       R"({"url":"blob:tessary://localhost/6f1c","status":"failed","message":"Load request cancelled"})"},
      // Quotes, a closing parenthesis and a line separator stay inside the string.
      {{Kind::saved, "/d/a\")+alert(1)//\u2028.png", ""},
       R"({"url":"blob:tessary://localhost/6f1c","status":"saved","path":"/d/a\")+alert(1)//\u2028.png"})"},
      // A path that is not UTF-8 still makes a well-formed message.
      {{Kind::saved, "/d/\xff.png", ""},
       R"({"url":"blob:tessary://localhost/6f1c","status":"saved","path":"/d/\ufffd.png"})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(download_report_script("blob:tessary://localhost/6f1c", c.outcome), call + c.report + ")");
  }
}

}  // namespace
}  // namespace tessary::framework
