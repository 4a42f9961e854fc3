#include "platform/files.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/gobject_ptr.h"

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

namespace {

WriteFailure failure_kind(const GError* error) {
  if (!error || error->domain != G_FILE_ERROR) return WriteFailure::other;
  switch (error->code) {
    case G_FILE_ERROR_NAMETOOLONG: return WriteFailure::name_too_long;
    case G_FILE_ERROR_ISDIR: return WriteFailure::is_folder;
    case G_FILE_ERROR_ACCES:
    case G_FILE_ERROR_PERM: return WriteFailure::no_permission;
    case G_FILE_ERROR_ROFS: return WriteFailure::read_only;
    case G_FILE_ERROR_NOSPC: return WriteFailure::no_space;
    case G_FILE_ERROR_NOENT:
    case G_FILE_ERROR_NOTDIR: return WriteFailure::folder_gone;
    default: return WriteFailure::other;
  }
}

}  // namespace

// GLib writes the temporary file, flushes it and renames it over the target.
Result<void, WriteError> replace_file(const std::string& path, std::span<const std::uint8_t> bytes, FileAccess access) {
  GError* raw_error = nullptr;
  if (!g_file_set_contents_full(
          path.c_str(), reinterpret_cast<const gchar*>(bytes.data()), static_cast<gssize>(bytes.size()),
          static_cast<GFileSetContentsFlags>(G_FILE_SET_CONTENTS_CONSISTENT | G_FILE_SET_CONTENTS_DURABLE),
          access == FileAccess::owner_only ? 0600 : 0666, &raw_error)) {
    GErrorPtr error(raw_error);
    return fail(WriteError{failure_kind(error.get()), error ? error->message : "the file could not be written"});
  }
  return {};
}

Result<std::optional<std::string>> read_small_file(const std::string& path, std::size_t limit) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::optional<std::string>();
    return fail(std::string(std::strerror(errno)));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::optional<std::string>();
  }
  std::string text;
  char buffer[16384];
  for (;;) {
    const auto n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || text.size() + static_cast<std::size_t>(n) > limit) {
      const int error = n < 0 ? errno : 0;
      const bool too_long = n > 0;
      ::close(fd);
      if (error != 0) return fail(std::string(std::strerror(error)));
      if (too_long) return fail("the file is larger than " + std::to_string(limit) + " bytes");
      return std::optional<std::string>(std::move(text));
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

void restrict_to_owner(const std::string& path) { ::chmod(path.c_str(), 0600); }

Status create_folders(const std::string& path) {
  if (g_mkdir_with_parents(path.c_str(), 0700) != 0) return fail(std::string(std::strerror(errno)));
  return {};
}

}  // namespace tessary::platform
