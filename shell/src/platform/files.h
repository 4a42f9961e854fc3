#pragma once
// Files the program makes for the user, written so that a failure never leaves half a file behind.
#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"

namespace tessary::platform {

// Creates `path` as a new file (never over an existing file or through a link), writes and flushes the
// bytes to the disk; a failed write or flush removes the file again. Fails with the system's description.
Status write_new_file(const std::string& path, std::span<const std::uint8_t> bytes);

// Creates the folder with its missing parents (private to the user where the system has such rights).
Status create_folders(const std::string& path);

}  // namespace tessary::platform
