#include "platform/files.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tessary::platform {

Status write_new_file(const std::string& path, std::span<const std::uint8_t> bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return fail(std::string(std::strerror(errno)));
  std::size_t written = 0;
  int error = 0;
  while (written < bytes.size()) {
    const auto n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  if (error == 0 && ::fsync(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  if (error != 0) {
    ::unlink(path.c_str());
    return fail(std::string(std::strerror(error)));
  }
  return {};
}

Status create_folders(const std::string& path) {
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0) return fail(std::string(std::strerror(errno)));
  return {};
}

}  // namespace tessary::platform
