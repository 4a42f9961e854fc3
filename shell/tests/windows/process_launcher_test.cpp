// Starting programs with an argument vector on Windows: the started program sees exactly our arguments.
#include "platform/process_launcher.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "windows/test_names.h"

namespace tessary::platform {
namespace {

namespace fs = std::filesystem;

TEST(ProcessLauncher, StartsTheProgramWithItsArgumentsAndDoesNotWait) {
  const auto folder = fs::temp_directory_path() / ("tessary launch " + testing::unique_suffix());
  fs::create_directories(folder);
  const auto marker = folder / "started.txt";
  // cmd's own quoting is not ours to test: the argument vector carries one command for it.
  auto started =
      start_process("C:\\windows\\system32\\cmd.exe", {"cmd", "/c", "echo started>\"" + marker.string() + "\""});
  ASSERT_TRUE(started) << started.error();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(marker) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(fs::exists(marker));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

TEST(ProcessLauncher, NamesTheProgramAndTheSystemsReasonWhenItCannotStart) {
  auto started = start_process("C:\\no\\such\\program.exe", {"program"});
  ASSERT_FALSE(started);
  EXPECT_TRUE(started.error().starts_with("cannot start C:\\no\\such\\program.exe: ")) << started.error();
  auto own = running_program_path();
  ASSERT_TRUE(own);
  EXPECT_TRUE(own->ends_with("windows_platform_tests.exe")) << *own;
}

}  // namespace
}  // namespace tessary::platform
