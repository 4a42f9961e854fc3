/*
 * Reads a whole file into memory and writes text to a file, reporting each failure as the path
 * followed by the system error text; both retry calls interrupted by a signal.
 */
#include "key_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tessary::signing {

Result<Bytes> read_file(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(path + ": " + std::strerror(errno));
  Bytes bytes;
  // Reads in 64 KiB chunks, appending each chunk until read returns 0 at end of file.
  std::uint8_t buffer[1 << 16];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return fail(path + ": " + std::strerror(error));
    }
    if (n == 0) break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  ::close(fd);
  return bytes;
}

Status write_file(const std::string& path, const std::string& text, unsigned mode, bool replace) {
  // Without replace, O_EXCL makes open fail if the path exists, so an existing file is never
  // truncated; mode applies only to a newly created file, subject to the umask.
  const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (replace ? O_TRUNC : O_EXCL);
  const int fd = ::open(path.c_str(), flags, mode);
  if (fd < 0) return fail(path + ": " + std::strerror(errno));
  std::size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      return fail(path + ": " + std::strerror(error));
    }
    written += static_cast<std::size_t>(n);
  }
  // fsync comes before close so success means the data reached storage; the error text comes from
  // whichever call failed.
  if (::fsync(fd) != 0 || ::close(fd) != 0) return fail(path + ": " + std::strerror(errno));
  return {};
}

}  // namespace tessary::signing
