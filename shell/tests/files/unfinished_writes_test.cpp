#include "platform/unfinished_writes.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/files.h"

namespace tessary::platform {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Each case ends a forked process of its own (the registry refuses every write once the program ends), and
// the folder it wrote in is looked at afterwards.
class UnfinishedWrites : public ::testing::Test {
 protected:
  void SetUp() override {
    char* dir = g_dir_make_tmp("unfinished-XXXXXX", nullptr);
    dir_ = dir;
    g_free(dir);
    std::ofstream(dir_ / "report.bin") << "old";
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) found.push_back(entry.path().filename().string());
    return found;
  }

  fs::path dir_;
};

TEST_F(UnfinishedWrites, TheEndRemovesATemporaryFileItsWriterCannotFinish) {
  const auto temporary = dir_ / "report.bin.AbC123";
  EXPECT_EXIT(
      {
        // A writer that never finishes in time, ended with the process.
        std::thread([&] {
          const UnfinishedWrite write([&] {
            std::ofstream(temporary) << "half";
            return temporary;
          });
          std::this_thread::sleep_for(1h);
        }).detach();
        while (!fs::exists(temporary)) std::this_thread::sleep_for(1ms);
        std::_Exit(settle_unfinished_writes(50ms) == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(names(), std::vector<std::string>{"report.bin"});
}

TEST_F(UnfinishedWrites, NothingStartsOnceTheProgramEnds) {
  EXPECT_EXIT(
      {
        settle_unfinished_writes(0ms);
        const std::string bytes = "new";
        auto written =
            replace_file((dir_ / "report.bin").string(), {reinterpret_cast<const std::uint8_t*>(bytes.data()), 3});
        std::_Exit(!written && written.error().detail == "the program is closing" ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(names(), std::vector<std::string>{"report.bin"});
}

}  // namespace
}  // namespace tessary::platform
