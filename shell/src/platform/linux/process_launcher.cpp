#include "platform/process_launcher.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace tessary::platform {
namespace {

// argv as execve wants it; the strings stay owned by `arguments`.
std::vector<char*> argument_vector(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  return argv;
}

std::string start_failure(const std::string& program, int error) {
  return "cannot start " + program + ": " + std::strerror(error);
}

}  // namespace

Result<ProcessId> start_process(const std::string& program, const std::vector<std::string>& arguments) {
  auto argv = argument_vector(arguments);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The new program starts with default signal handling and nothing blocked, whatever this one set.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = 0;
  const int error = posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return fail(start_failure(program, error));
  return static_cast<ProcessId>(pid);
}

Result<ProcessId> start_process_after_exit(const std::string& program, const std::vector<std::string>& arguments) {
  if (::access(program.c_str(), X_OK) != 0) return fail(start_failure(program, errno));
  auto argv = argument_vector(arguments);
  const pid_t parent = ::getpid();
  sigset_t all, previous;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here on: this process may have had other threads.
    for (int signal = 1; signal < NSIG; ++signal) {
      struct sigaction action {};
      action.sa_handler = SIG_DFL;
      ::sigaction(signal, &action, nullptr);
    }
    ::setsid();  // outlive the terminal or session of the program being replaced
    // Let go of every file and connection of the old program while waiting for it to end.
    if (::syscall(SYS_close_range, 3U, ~0U, 0U) != 0) {
      for (int fd = 3; fd < 4096; ++fd) ::close(fd);
    }
    const struct timespec pause { 0, 50'000'000 };
    while (::getppid() == parent) ::nanosleep(&pause, nullptr);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(program.c_str(), argv.data(), environ);
    ::_exit(127);
  }
  const int error = errno;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (pid < 0) return fail(start_failure(program, error));
  return static_cast<ProcessId>(pid);
}

Result<std::string> running_program_path() {
  char buffer[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length < 0) return fail(std::string("cannot find the running program file: ") + std::strerror(errno));
  std::string path(buffer, static_cast<std::size_t>(length));
  if (path.ends_with(" (deleted)")) return fail("the running program file was removed: " + path);
  return path;
}

}  // namespace tessary::platform
