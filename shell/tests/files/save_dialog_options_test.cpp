/*
 * Tests read_save_dialog_options, which reads a "plugin:dialog|save" request's options into a
 * suggested file name and a list of named filters, and extension_pattern, which turns one
 * extension into a glob. The first test covers a full request and the malformed shapes that must
 * fail. The second runs a table of default paths through the same call to pin down which last
 * name, if any, is suggested.
 */
#include <gtest/gtest.h>

#include "plugins/dialog/save_dialog_options.h"
#include "support/command_harness.h"

namespace tessary {
namespace {

// The "../../etc/" part is dropped, so only the final name is kept. Each letter of the extension
// becomes a bracket of both cases, so "docx" matches any casing of ".docx".
TEST(SaveDialogOptions, ReadsTheSuggestedNameAndFilters) {
  auto options = read_save_dialog_options(testing::json_request(
      "plugin:dialog|save",
      {{"options",
        {{"defaultPath", "../../etc/论文.docx"},
         {"filters", Json::array({{{"name", "Word 文档 (*.docx)"}, {"extensions", {"docx"}}}})}}}}));
  ASSERT_TRUE(options.ok()) << options.error();
  EXPECT_EQ(options->suggested_name, "论文.docx");  // a name only: the folder is the user's download folder
  ASSERT_EQ(options->filters.size(), 1u);
  EXPECT_EQ(options->filters[0].name, "Word 文档 (*.docx)");
  EXPECT_EQ(extension_pattern(options->filters[0].extensions[0]), "*.[dD][oO][cC][xX]");

  // A request with no "options" member is accepted, while "options" given as a number, or
  // "filters" holding a number instead of an object, makes the read fail.
  EXPECT_TRUE(read_save_dialog_options(testing::json_request("plugin:dialog|save", Json::object())).ok());
  EXPECT_FALSE(read_save_dialog_options(testing::json_request("plugin:dialog|save", {{"options", 3}})).ok());
  EXPECT_FALSE(
      read_save_dialog_options(testing::json_request("plugin:dialog|save", {{"options", {{"filters", {1}}}}})).ok());
}

// A trailing slash is dropped before the last name is taken ("folder/" gives "folder"). A root, an
// empty path, "." or a path ending in ".." leaves no suggestion rather than an error. Backslash
// paths are only checked on _WIN32.
TEST(SaveDialogOptions, SuggestsOnlyTheLastNameOfADefaultPath) {
  const struct {
    const char* given;
    std::optional<std::string> suggested;
  } cases[] = {
      {"论文.docx", "论文.docx"},
      {"a/b/c.md", "c.md"},
      {"folder/", "folder"},
      {"/", std::nullopt},
      {"", std::nullopt},
      {".", std::nullopt},
      {"x/..", std::nullopt},
#ifdef _WIN32
      {"C:\\Users\\论文 v1", "论文 v1"},
#endif
  };
  for (const auto& c : cases) {
    auto options = read_save_dialog_options(
        testing::json_request("plugin:dialog|save", {{"options", {{"defaultPath", c.given}}}}));
    // Every case must parse: an unusable default path only empties suggested_name and never fails
    // the whole read.
    ASSERT_TRUE(options.ok()) << c.given;
    EXPECT_EQ(options->suggested_name, c.suggested) << c.given;
  }
}

}  // namespace
}  // namespace tessary
