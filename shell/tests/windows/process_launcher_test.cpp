// Starting programs on Windows: CreateProcessW with one quoted command line, not waited for.
#include "platform/process_launcher.h"

#include <gtest/gtest.h>

namespace tessary::platform {
namespace {

TEST(ProcessLauncher, StartsTheProgramWithoutWaitingForIt) {
  // How arguments survive the command line is the command-line test's; here the start itself.
  auto started = start_process("C:\\windows\\system32\\cmd.exe", {"cmd", "/c", "exit"});
  ASSERT_TRUE(started) << started.error();
  EXPECT_GT(started.value(), 0);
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
