/*
 * Writes bytes into a memory file and seals it on the sending side, and on the receiving side
 * checks a descriptor's seals and size before reading it whole. check_piece must run before
 * read_piece: only a sealed file of the announced size guarantees the bytes cannot change or
 * shrink while they are read.
 */
#include "framework/gtk/shared_piece.h"

#include <fcntl.h>
#include <sys/mman.h>  // memfd_create
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace tessary::framework {
namespace {

// A receiver demands all four seals; F_SEAL_SEAL stops the sender from lifting or adding seals
// afterwards.
constexpr int kSeals = F_SEAL_SEAL | F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE;

std::string system_error(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

Result<OwnedFd> seal_piece(std::span<const std::uint8_t> bytes) {
  OwnedFd fd(memfd_create("tessary-piece", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (!fd) return fail(system_error("memfd_create"));
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    // A zero-byte write counts as failure, so the loop cannot spin forever on a file that no
    // longer grows.
    if (n <= 0) return fail(system_error("write"));
    written += static_cast<std::size_t>(n);
  }
  // Sealing comes only after every byte is written, since F_SEAL_WRITE would refuse further
  // writes.
  if (fcntl(fd.get(), F_ADD_SEALS, kSeals) != 0) return fail(system_error("seal"));
  return fd;
}

Result<void> check_piece(int fd, std::size_t size, std::size_t max_size) {
  if (size == 0 || size > max_size) return fail("the piece's size is out of bounds");
  // Unsealed, the sender could still change the bytes while they are read.
  const int seals = fcntl(fd, F_GET_SEALS);
  if (seals < 0 || (seals & kSeals) != kSeals) return fail("the piece is not sealed");
  struct stat info {};
  if (fstat(fd, &info) != 0) return fail(system_error("fstat"));
  if (info.st_size < 0 || static_cast<std::size_t>(info.st_size) != size) return fail("the piece has another size");
  return {};
}

Result<void> read_piece(int fd, std::span<std::uint8_t> into) {
  std::size_t done = 0;
  while (done < into.size()) {
    const ssize_t n = ::pread(fd, into.data() + done, into.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(system_error("read"));
    if (n == 0) return fail("the piece is shorter than its size");
    done += static_cast<std::size_t>(n);
  }
  return {};
}

}  // namespace tessary::framework
