/*
 * Checks has_gpu_render_node on throwaway folders. Each case creates a folder, or none, holding
 * empty files with the given names, asks the function and deletes the folder. Only the cases
 * holding a renderD entry expect true.
 */
#include "framework/gpu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace tessary::framework {
namespace {

TEST(GpuRenderNode, FoundOnlyWhenTheFolderHoldsARenderNode) {
  struct Case {
    const char* name;
    bool folder_exists;
    std::vector<std::string> entries;
    bool expected;
  };
  const Case cases[] = {
      {"no folder", false, {}, false},
      {"empty folder", true, {}, false},
      {"a display card only", true, {"card0", "by-path"}, false},
      {"a render node", true, {"card0", "renderD128"}, true},
      {"a render node alone", true, {"renderD129"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto folder = std::filesystem::path(::testing::TempDir()) / ("dri-" + std::string(c.name));
    // Clears anything left by an earlier interrupted run, which would otherwise give the no-folder
    // case entries to find.
    std::filesystem::remove_all(folder);
    if (c.folder_exists) std::filesystem::create_directories(folder);
    for (const auto& entry : c.entries) std::ofstream(folder / entry).put('\0');
    EXPECT_EQ(has_gpu_render_node(folder), c.expected);
    std::filesystem::remove_all(folder);
  }
}

}  // namespace
}  // namespace tessary::framework
