/*
 * Checks the per-user folder lookups on Windows. The local and roaming data folders must be
 * non-empty, absolute and different from each other, and the download folder must exist under the
 * name Downloads.
 */
#include "platform/known_folders.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tessary::platform {
namespace {

TEST(KnownFolders, NameTheUsersDataFoldersAsAbsolutePaths) {
  for (const auto& folder : {local_data_folder(), roaming_data_folder()}) {
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::path(folder).is_absolute()) << folder;
  }
  EXPECT_NE(local_data_folder(), roaming_data_folder());
  auto downloads = download_folder();
  ASSERT_TRUE(downloads.has_value());
  EXPECT_EQ(std::filesystem::path(*downloads).filename(), "Downloads");
}

}  // namespace
}  // namespace tessary::platform
