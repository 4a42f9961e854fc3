// The package file on Linux: an unnamed file in the folder, mapped once complete.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "package_file.h"

namespace tessary::updater {
namespace {

std::string describe(int error) { return std::strerror(error); }

}  // namespace

Result<PackageFile> PackageFile::create_in(const std::string& directory) {
  const std::string folder = directory.empty() ? "." : directory;
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = folder + "/.update-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
  }
  if (fd < 0) return fail("the update package cannot be stored in " + folder + ": " + describe(errno));
  return PackageFile(fd);
}

void PackageFile::release() {
  if (map_) ::munmap(map_, size_);
  if (file_ >= 0) ::close(static_cast<int>(file_));
  map_ = nullptr;
  file_ = -1;
}

Status PackageFile::append(const char* data, std::size_t size) {
  if (map_) return fail("the update package is already complete");
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(static_cast<int>(file_), data + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("the update package cannot be stored: " + describe(errno));
    }
    written += static_cast<std::size_t>(n);
  }
  size_ += size;
  return {};
}

Status PackageFile::seal() {
  if (map_ || size_ == 0) return {};
  void* map = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, static_cast<int>(file_), 0);
  if (map == MAP_FAILED) return fail("the update package cannot be read back: " + describe(errno));
  map_ = map;
  return {};
}

}  // namespace tessary::updater
