// New files for the user on Windows: never over an existing file, flushed, and nothing left on failure.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "windows/test_names.h"

namespace tessary::platform {
namespace {

namespace fs = std::filesystem;

// The platform functions take UTF-8; a narrow path string on Windows is in the ANSI code page.
std::string utf8(const fs::path& path) {
  // In C++20, u8string gives char8_t text. Copying it byte by byte makes a std::string that holds
  // the same UTF-8.
  const auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

TEST(Files, WritesANewFileInNewFoldersAndNeverReplacesOne) {
  // The space and the unique suffix in the folder name test paths with spaces and keep runs apart.
  // The final remove_all takes an error_code, so a failed cleanup does not fail the test.
  const auto root = fs::temp_directory_path() / ("tessary files " + testing::unique_suffix());
  const auto folder = root / fs::path(u8"论文") / "v1";
  ASSERT_TRUE(create_folders(utf8(folder)));
  ASSERT_TRUE(create_folders(utf8(folder))) << "an existing folder is fine";

  const auto path = folder / "doc.docx";
  // A zero byte and 0xFF in the content would show any text-mode translation, or a write that
  // stops at a zero.
  const std::vector<std::uint8_t> bytes = {'P', 'K', 3, 4, 0, 0xFF};
  ASSERT_TRUE(write_new_file(utf8(path), bytes));
  std::ifstream in(path, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  // The test closes its own handle first, so its read is not still holding the file when the write
  // below tries the same path.
  in.close();
  EXPECT_EQ(read.str(), std::string(bytes.begin(), bytes.end()));

  auto again = write_new_file(utf8(path), std::vector<std::uint8_t>{'x'});
  ASSERT_FALSE(again);
  EXPECT_FALSE(again.error().empty());
  EXPECT_EQ(fs::file_size(path), bytes.size()) << "the first file stays as it was";

  // A write into a folder that does not exist fails, and the check below shows that write_new_file
  // does not create the missing parent.
  EXPECT_FALSE(write_new_file(utf8(root / "missing" / "x.docx"), bytes));
  EXPECT_FALSE(fs::exists(root / "missing"));
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  return read.str();
}

std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Files, ReplacesAFileWholeAndLeavesNoTemporaryFileBehind) {
  const auto root = fs::temp_directory_path() / ("tessary replace " + testing::unique_suffix());
  ASSERT_TRUE(create_folders(utf8(root)));
  const auto path = root / fs::path(u8"报告 v1.docx");
  // Each replacement leaves exactly the new bytes. A longer value, then an empty one, shows that
  // the whole file is replaced: nothing of the old content stays, and an empty body leaves zero
  // bytes.
  ASSERT_TRUE(replace_file(utf8(path), bytes_of("first")));
  EXPECT_EQ(read_file(path), "first");
  ASSERT_TRUE(replace_file(utf8(path), bytes_of("second, longer")));
  EXPECT_EQ(read_file(path), "second, longer");
  ASSERT_TRUE(replace_file(utf8(path), bytes_of("")));
  EXPECT_EQ(fs::file_size(path), 0u);
  // Exactly one entry in the folder shows that no temporary file from the three replacements was
  // left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1);
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

// Each case makes replace_file fail for a different reason, so each must report the matching kind,
// along with a non-empty detail.
TEST(Files, AFailedReplaceNamesWhatTheUserCanChangeAndKeepsWhatWasThere) {
  const auto root = fs::temp_directory_path() / ("tessary refused " + testing::unique_suffix());
  const auto folder = root / fs::path(u8"已有文件夹");
  ASSERT_TRUE(create_folders(utf8(folder)));
  const struct {
    fs::path path;
    WriteFailure kind;
  } cases[] = {
      {folder, WriteFailure::is_folder},
      {root / "missing" / "a.txt", WriteFailure::folder_gone},
      {root / (std::string(300, 'y') + ".docx"), WriteFailure::name_too_long},
  };
  // Each failing case gives a distinct kind: a path that is an existing folder, a parent folder
  // that is gone, and a file name of 300 characters plus the extension, which is longer than
  // Windows allows for one name.
  for (const auto& c : cases) {
    auto written = replace_file(utf8(c.path), bytes_of("body"));
    ASSERT_FALSE(written) << utf8(c.path);
    EXPECT_EQ(written.error().kind, c.kind) << written.error().detail;
    EXPECT_FALSE(written.error().detail.empty());
  }
  EXPECT_TRUE(fs::is_directory(folder));
  // One entry means only the existing folder is left. None of the failed replaces created its
  // target or left a temporary file.
  EXPECT_EQ(std::distance(fs::directory_iterator(root), fs::directory_iterator()), 1) << "no temporary file stays";
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
}  // namespace tessary::platform
