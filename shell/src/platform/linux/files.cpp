/*
 * Linux versions of the file helpers. write_new_file and replace_file share write_all_and_close,
 * which writes every byte, fsyncs, closes and answers the first errno; on failure the partly
 * written file is unlinked. replace_file writes a mkstemp-named file beside the target and renames
 * it over the target, registering it as an unfinished write while it exists. read_small_file and
 * create_folders report errno as the system's text.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "base/owned_fd.h"
#include "platform/unfinished_writes.h"

namespace tessary::platform {

namespace {

// Writes every byte, flushes them to the disk and closes the file; answers the first error, or 0.
int write_all_and_close(OwnedFd& fd, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  int error = 0;
  while (written < bytes.size()) {
    // write may take fewer bytes than asked, so the loop continues from the offset, and an
    // interrupted call is simply retried.
    const auto n = ::write(fd.get(), bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    written += static_cast<std::size_t>(n);
  }
  if (error == 0 && ::fsync(fd.get()) != 0) error = errno;
  // An EINTR from close is not counted as a failure.
  if (close_now(fd) != 0 && error == 0 && errno != EINTR) error = errno;
  return error;
}

}  // namespace

Status write_new_file(const std::string& path, std::span<const std::uint8_t> bytes) {
  // O_EXCL refuses an existing file and O_NOFOLLOW a link as the last component. The file is read
  // and written by its owner only.
  OwnedFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (!fd) return fail(std::string(std::strerror(errno)));
  const int error = write_all_and_close(fd, bytes);
  if (error != 0) {
    ::unlink(path.c_str());
    return fail(std::string(std::strerror(error)));
  }
  return {};
}

namespace {

WriteFailure failure_kind(int error) {
  switch (error) {
    case ENAMETOOLONG: return WriteFailure::name_too_long;
    case EISDIR: return WriteFailure::is_folder;
    case EACCES:
    case EPERM: return WriteFailure::no_permission;
    case EROFS: return WriteFailure::read_only;
    case ENOSPC:
    case EDQUOT: return WriteFailure::no_space;
    case ENOENT:
    case ENOTDIR: return WriteFailure::folder_gone;
    default: return WriteFailure::other;
  }
}

Failure<WriteError> write_failure(int error, const std::string& path) {
  return fail(WriteError{failure_kind(error), path + ": " + std::strerror(error)});
}

}  // namespace

// A flushed temporary file beside the target ("<name>.XXXXXX"), renamed over it. The temporary file is
// known to the unfinished-write registry while it exists, so the program ending mid-write removes it.
Result<void, WriteError> replace_file(const std::string& path, std::span<const std::uint8_t> bytes, FileAccess access) {
  std::string temporary = path + ".XXXXXX";
  OwnedFd fd;
  int error = 0;
  const UnfinishedWrite unfinished([&]() -> std::filesystem::path {
    // g_mkstemp_full replaces the X's inside `temporary` in place, so afterwards it names the real
    // file; the mode is further limited by the umask.
    fd.reset(g_mkstemp_full(temporary.data(), O_RDWR | O_CLOEXEC, access == FileAccess::owner_only ? 0600 : 0666));
    if (!fd) {
      error = errno;
      return {};
    }
    return temporary;
  });
  if (unfinished.refused()) return fail(WriteError{WriteFailure::other, "the program is closing"});
  // When creation fails, the error names the temporary path, not the target.
  if (!fd) return write_failure(error, temporary);

  if (error == 0) error = write_all_and_close(fd, bytes);
  // The rename replaces a link at the target rather than writing through it.
  if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    return write_failure(error, path);
  }
  return {};
}

Result<std::optional<std::string>> read_small_file(const std::string& path, std::size_t limit) {
  const OwnedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) {
    if (errno == ENOENT || errno == ENOTDIR) return std::optional<std::string>();
    return fail(std::string(std::strerror(errno)));
  }
  struct stat info {};
  // Anything that is not a regular file, such as a folder, or that cannot be examined, reads as no
  // file rather than an error.
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::optional<std::string>();
  std::string text;
  char buffer[16384];
  for (;;) {
    const auto n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // With limit 10, a 12-byte first read fails as too large. A file of exactly 10 bytes passes,
    // since the next read returns 0.
    if (n <= 0 || text.size() + static_cast<std::size_t>(n) > limit) {
      const int error = n < 0 ? errno : 0;
      const bool too_long = n > 0;
      if (error != 0) return fail(std::string(std::strerror(error)));
      if (too_long) return fail("the file is larger than " + std::to_string(limit) + " bytes");
      return std::optional<std::string>(std::move(text));
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

void restrict_to_owner(const std::string& path) { ::chmod(path.c_str(), 0600); }

Status create_folders(const std::string& path) {
  // 0700 keeps new folders private to the user, and folders that already exist are left as they
  // are.
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0) return fail(std::string(std::strerror(errno)));
  return {};
}

}  // namespace tessary::platform
