#pragma once
// Files the program makes for the user, written so that a failure never leaves half a file behind.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"

namespace tessary::platform {

// Creates `path` as a new file (never over an existing file or through a link), writes and flushes the
// bytes to the disk; a failed write or flush removes the file again. Fails with the system's description.
Status write_new_file(const std::string& path, std::span<const std::uint8_t> bytes);

// Why a replacing write failed, in the terms the user can act on; `detail` is the system's own text.
enum class WriteFailure { name_too_long, is_folder, no_permission, read_only, no_space, folder_gone, other };
struct WriteError {
  WriteFailure kind = WriteFailure::other;
  std::string detail;
};

// Who may read a file the program writes: the user's own documents are left to the system's defaults, the
// program's private state (cookies) is for the user alone.
enum class FileAccess { system_default, owner_only };

// Writes `bytes` to `path` through a flushed temporary file beside it, moved over the target in one step: a
// failed write leaves the old file as it was, and a link at the target is replaced rather than followed.
Result<void, WriteError> replace_file(const std::string& path, std::span<const std::uint8_t> bytes,
                                      FileAccess access = FileAccess::system_default);

// The whole of a regular file of at most `limit` bytes; nothing (not an error) when there is no such file.
Result<std::optional<std::string>> read_small_file(const std::string& path, std::size_t limit);

// Takes away others' rights to a file left readable by an older version (the user's profile already is
// private on Windows, where this does nothing).
void restrict_to_owner(const std::string& path);

// Creates the folder with its missing parents (private to the user where the system has such rights).
Status create_folders(const std::string& path);

}  // namespace tessary::platform
