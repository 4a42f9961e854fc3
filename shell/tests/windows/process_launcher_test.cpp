// Starting programs on Windows: CreateProcessW with one quoted command line, not waited for.
#include "platform/process_launcher.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "windows/test_names.h"

namespace tessary::platform {
namespace {

TEST(ProcessLauncher, StartsTheProgramWithoutWaitingForIt) {
  // How arguments survive the command line is the command-line test's; here the start itself.
  auto started = start_process("C:\\windows\\system32\\cmd.exe", {"cmd", "/c", "exit"});
  ASSERT_TRUE(started) << started.error();
  // Success only has to carry a positive value; the program is not waited for, so its exit is
  // never seen here.
  EXPECT_GT(started.value(), 0);
}

TEST(ProcessLauncher, NamesTheProgramAndTheSystemsReasonWhenItCannotStart) {
  auto started = start_process("C:\\no\\such\\program.exe", {"program"});
  ASSERT_FALSE(started);
  // The failure text is "cannot start ", the path exactly as given, a colon and a space, then
  // whatever reason the system reports.
  EXPECT_TRUE(started.error().starts_with("cannot start C:\\no\\such\\program.exe: ")) << started.error();
  // This test also checks that running_program_path names this test binary, which the next test
  // needs to find argv_echo.exe beside it.
  auto own = running_program_path();
  ASSERT_TRUE(own);
  EXPECT_TRUE(own->ends_with("windows_platform_tests.exe")) << *own;
}

TEST(ProcessLauncher, TheStartedProgramReceivesEachArgumentAsGiven) {
  auto own = running_program_path();
  ASSERT_TRUE(own);
  const auto folder = std::filesystem::u8path(*own).parent_path();
  const auto echo = (folder / "argv_echo.exe").u8string();
  const auto output = std::filesystem::temp_directory_path() / ("argv " + testing::unique_suffix() + ".txt");
  const auto output_text = output.u8string();
  // Each case stresses the quoting: a space, quotes inside non-ASCII text, a trailing backslash
  // before the closing quote, an empty argument, a tab and a leading double backslash.
  const std::vector<std::string> given = {
      "a b", "论文 \"草稿\".docx", "C:\\path with space\\", "", "tab\there", "\\\\server\\share", "-flag=\"x\""};
  // The helper gets its output file first; the expected text below holds only the given arguments,
  // one per line.
  std::vector<std::string> arguments = {"argv_echo", std::string(output_text.begin(), output_text.end())};
  arguments.insert(arguments.end(), given.begin(), given.end());
  auto started = start_process(std::string(echo.begin(), echo.end()), arguments);
  ASSERT_TRUE(started) << started.error();

  std::string received;
  // start_process returns before the helper runs, so the file is polled up to 200 times, 50 ms
  // apart (about 10 seconds), stopping at the first non-empty read.
  for (int i = 0; i < 200 && received.empty(); ++i) {
    Sleep(50);
    std::ifstream in(output, std::ios::binary);
    std::stringstream read;
    read << in.rdbuf();
    received = read.str();
  }
  std::string expected;
  for (const auto& argument : given) expected += argument + "\n";
  EXPECT_EQ(received, expected);
  std::error_code ignored;
  std::filesystem::remove(output, ignored);
}

}  // namespace
}  // namespace tessary::platform
