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

TEST(Files, WritesANewFileInNewFoldersAndNeverReplacesOne) {
  const auto root = fs::temp_directory_path() / ("tessary files " + testing::unique_suffix());
  const auto folder = root / "论文" / "v1";
  ASSERT_TRUE(create_folders(folder.string()));
  ASSERT_TRUE(create_folders(folder.string())) << "an existing folder is fine";

  const auto path = (folder / "doc.docx").string();
  const std::vector<std::uint8_t> bytes = {'P', 'K', 3, 4, 0, 0xFF};
  ASSERT_TRUE(write_new_file(path, bytes));
  std::ifstream in(path, std::ios::binary);
  std::stringstream read;
  read << in.rdbuf();
  in.close();
  EXPECT_EQ(read.str(), std::string(bytes.begin(), bytes.end()));

  auto again = write_new_file(path, std::vector<std::uint8_t>{'x'});
  ASSERT_FALSE(again);
  EXPECT_FALSE(again.error().empty());
  EXPECT_EQ(fs::file_size(path), bytes.size()) << "the first file stays as it was";

  EXPECT_FALSE(write_new_file((root / "missing" / "x.docx").string(), bytes));
  EXPECT_FALSE(fs::exists(root / "missing"));
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
}  // namespace tessary::platform
