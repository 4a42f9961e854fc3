/*
 * Checks that an OwnedFd closes the descriptor it holds exactly when its owner is destroyed or
 * reset, and that moving hands ownership over without closing anything. It also checks that a
 * failed open (-1) or a default-constructed owner holds nothing and tests false. Finally it checks
 * that close_now closes at once, returns the system's result and leaves the owner empty.
 */
#include "base/owned_fd.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

namespace tessary {
namespace {

// A descriptor counts as closed only when fcntl fails with EBADF. Any other result, including a
// different error, is read as open.
bool is_open(int fd) { return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF; }

TEST(OwnedFd, ClosesOnceWithItsOwner) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  const int read_end = pipe_fds[0];
  {
    const OwnedFd owned(read_end);
    EXPECT_TRUE(owned);
    EXPECT_EQ(owned.get().fd, read_end);  // handed to system calls as the int it is
  }
  EXPECT_FALSE(is_open(read_end));

  // The default-constructed owner starts empty, so assigning into it closes nothing before it
  // takes over the write end.
  OwnedFd moved;
  {
    OwnedFd first(pipe_fds[1]);
    moved = std::move(first);
  }
  EXPECT_TRUE(is_open(pipe_fds[1]));  // the moved-from owner closed nothing
  moved.reset();
  EXPECT_FALSE(is_open(pipe_fds[1]));
}

TEST(OwnedFd, AFailedOpenOwnsNothing) {
  const OwnedFd none(::open("/nonexistent/tessary-owned-fd", O_RDONLY | O_CLOEXEC));
  EXPECT_FALSE(none);
  EXPECT_EQ(none.get().fd, -1);
  EXPECT_FALSE(OwnedFd());
}

TEST(OwnedFd, CloseNowAnswersTheSystemsResultAndLetsGo) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  OwnedFd owned(pipe_fds[0]);
  const OwnedFd write_end(pipe_fds[1]);
  // The write end is held by its own owner, so the pipe's other half stays open while the read end
  // is closed here.
  EXPECT_EQ(close_now(owned), 0);
  EXPECT_FALSE(owned);
  EXPECT_FALSE(is_open(pipe_fds[0]));
}

}  // namespace
}  // namespace tessary
