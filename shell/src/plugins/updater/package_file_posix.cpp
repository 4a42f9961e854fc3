// The package file on Linux: an unnamed file in the folder, mapped once complete.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "package_file.h"

namespace tessary::updater {
namespace {

// Turns an errno value into the system's text for the messages below.
std::string describe(int error) { return std::strerror(error); }

}  // namespace

// An empty directory means the current one. O_TMPFILE opens a file with no name in the folder, so
// nothing is left behind when the descriptor closes.
Result<PackageFile> PackageFile::create_in(const std::string& directory) {
  const std::string folder = directory.empty() ? "." : directory;
  OwnedFd fd(::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600));
  // Only these errors, which mean the kernel or file system cannot make unnamed files, lead to the
  // named fallback; any other open error is reported as it is.
  if (!fd && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
    // A file system without unnamed files: a named one, unlinked at once.
    std::string name = folder + "/.update-XXXXXX";
    fd.reset(::mkostemp(name.data(), O_CLOEXEC));
    // Unlinking at once leaves the descriptor as the only way to reach the file.
    if (fd) ::unlink(name.c_str());
  }
  if (!fd) return fail("the update package cannot be stored in " + folder + ": " + describe(errno));
  return PackageFile(std::move(fd));
}

void PackageFile::Unmap::operator()(const void* view) const noexcept { ::munmap(const_cast<void*>(view), size); }

Status PackageFile::append(const char* data, std::size_t size) {
  if (view_) return fail("the update package is already complete");
  std::size_t written = 0;
  // Write may store fewer bytes than asked, so the loop resumes after the last stored byte; an
  // interrupted call is simply retried.
  while (written < size) {
    const ssize_t n = ::write(file_.get(), data + written, size - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("the update package cannot be stored: " + describe(errno));
    }
    written += static_cast<std::size_t>(n);
  }
  // size_ grows only once every byte of the chunk is written.
  size_ += size;
  return {};
}

Status PackageFile::seal() {
  // Sealing twice does nothing. An empty package is left unmapped, because mmap refuses a zero
  // length, so bytes() answers an empty span.
  if (view_ || size_ == 0) return {};
  void* view = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file_.get(), 0);
  if (view == MAP_FAILED) return fail("the update package cannot be read back: " + describe(errno));
  // The length goes with the view because munmap needs it again.
  view_ = View(view, Unmap{static_cast<std::size_t>(size_)});
  return {};
}

}  // namespace tessary::updater
