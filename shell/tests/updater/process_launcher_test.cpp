/*
 * Tests the process launcher with a helper program that writes the arguments it was started with
 * into a record file, which appears only when complete. The fixture makes a fresh folder with
 * mkdtemp and names the record file inside it. The tests compare the argument vector exactly,
 * check the error text for a program that does not exist, and check that start_process_after_exit
 * starts nothing while the caller is alive. The last test checks that running_program_path names
 * this test's own file.
 */
#include "platform/process_launcher.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace tessary::platform {
namespace {

namespace fs = std::filesystem;

class LauncherTest : public ::testing::Test {
 protected:
  LauncherTest() {
    std::string pattern = (fs::temp_directory_path() / "tessary-launcher-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, which is why the pattern is a mutable string.
    folder_ = ::mkdtemp(pattern.data());
    record_ = folder_ / "started-with";
  }
  ~LauncherTest() override { fs::remove_all(folder_); }

  std::vector<std::string> arguments() const {
    // Nothing here may be read by a shell: quotes, semicolons and spaces arrive as they are.
    return {"tessary-desktop", record_.string(), "--automation", "a b; echo 'x' $(id)", ""};
  }
  std::string expected_record() const {
    std::string text;
    for (const auto& argument : arguments()) text += argument + "\n";
    return text;
  }
  bool wait_for_record(std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // Polls every 10 ms. The helper renames the record into place, so once it exists its contents
    // are whole.
    while (!fs::exists(record_)) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
  }
  std::string record() const {
    std::ifstream in(record_);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  fs::path folder_, record_;
};

TEST_F(LauncherTest, StartsTheProgramWithExactlyItsArgumentVector) {
  auto pid = start_process(TESSARY_RECORDING_PROGRAM, arguments());
  ASSERT_TRUE(pid.ok()) << pid.error();
  int status = 0;
  // waitpid must return this pid, which shows that start_process gives the pid of the started
  // child itself.
  ASSERT_EQ(::waitpid(static_cast<pid_t>(*pid), &status, 0), *pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(record(), expected_record());
}

TEST_F(LauncherTest, AMissingProgramIsAFailureNotACrash) {
  const std::string missing = (folder_ / "nothing-here").string();
  auto now = start_process(missing, {missing});
  ASSERT_FALSE(now.ok());
  EXPECT_EQ(now.error(), "cannot start " + missing + ": No such file or directory");
  auto later = start_process_after_exit(missing, {missing});
  ASSERT_FALSE(later.ok());
  EXPECT_EQ(later.error(), "cannot start " + missing + ": No such file or directory");
}

// A forked child plays the running program, and a pipe carries its one-letter verdict back. 'w'
// means the start was accepted and the record still did not exist 300 ms later, while the child
// was still alive.
TEST_F(LauncherTest, AfterExitStartsOnlyOnceTheStartingProcessHasEnded) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Plays the program being replaced: asks for the start, lingers, then ends.
    ::close(pipe_fds[0]);
    auto started = start_process_after_exit(TESSARY_RECORDING_PROGRAM, arguments());
    ::usleep(300'000);
    const char verdict = !started.ok() ? 'f' : (fs::exists(record_) ? 'e' : 'w');  // failed, early, waited
    (void)!::write(pipe_fds[1], &verdict, 1);
    ::_exit(0);
  }
  ::close(pipe_fds[1]);
  char verdict = 0;
  ASSERT_EQ(::read(pipe_fds[0], &verdict, 1), 1);
  ::close(pipe_fds[0]);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(verdict, 'w');
  // After the child has ended, the program must still start, with the same arguments.
  ASSERT_TRUE(wait_for_record());
  EXPECT_EQ(record(), expected_record());
}

TEST(RunningProgram, IsThisTestsOwnFile) {
  auto path = running_program_path();
  ASSERT_TRUE(path.ok()) << path.error();
  // /proc/self/exe is resolved through canonical, so the result must name the real file, not a
  // link to it.
  EXPECT_EQ(fs::path(*path), fs::canonical("/proc/self/exe"));
}

}  // namespace
}  // namespace tessary::platform
