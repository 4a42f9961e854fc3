// The hand-off on Windows for real: the package (here a stand-in installer) is written out and the system's
// "open" action starts it in its passive mode.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "installer_handoff.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "platform/system_open.h"
#include "support/scratch_folder.h"

namespace tessary::updater {
namespace {

// This reads the whole file. A file that cannot be opened gives an empty vector, which the size
// check below catches.
std::vector<std::uint8_t> program_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(InstallerStart, TheSystemStartsTheWrittenInstallerWithItsPassiveSwitch) {
  wchar_t own[MAX_PATH];
  GetModuleFileNameW(nullptr, own, MAX_PATH);
  const auto installer = program_bytes(std::filesystem::path(own).parent_path() / "fake_installer.exe");
  ASSERT_GT(installer.size(), 1000u);

  testing::ScratchFolder scratch("tessary-installer");
  const auto log = scratch.file("arguments.txt");
  // The started installer gets this variable from the test's environment and writes its arguments
  // to this log.
  ASSERT_TRUE(platform::write_environment("TESSARY_INSTALLER_LOG", log));
  auto opened = hand_over_to_installer(
      installer, InstallerKind::executable, scratch.file("update folder"),
      [](const InstallerStart& start) { return platform::open_with_system(start.file, start.parameters); });
  ASSERT_TRUE(opened) << opened.error();

  std::optional<std::string> arguments;
  // Polls for up to 600 × 50 ms, which is 30 seconds. The fake installer writes the log beside it
  // first and then moves it into place, so a successful read is never half a file.
  for (int i = 0; i < 600 && !arguments; ++i) {
    auto read = platform::read_small_file(log, 4096);
    if (read && *read)
      arguments = **read;
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(arguments) << "the installer never ran";
  // Exactly one argument, the passive switch /P, reached the installer.
  EXPECT_EQ(*arguments, "/P\n");
}

TEST(InstallerStart, AFileTheSystemCannotOpenIsAnError) {
  testing::ScratchFolder scratch("tessary-installer");
  // Opening a file that does not exist fails, instead of reporting success.
  EXPECT_FALSE(platform::open_with_system(scratch.file("missing-setup.exe"), "/P"));
}

}  // namespace
}  // namespace tessary::updater
