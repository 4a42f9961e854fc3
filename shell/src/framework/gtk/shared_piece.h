#pragma once
// A byte piece handed to the web process as a sealed memory file: the UI process writes it once and
// the page's extension reads it straight into the page's buffer, instead of a copy travelling
// through WebKit's messages 8 KB at a time.
#include <cstddef>
#include <cstdint>
#include <span>

#include "base/owned_fd.h"
#include "base/result.h"

namespace tessary::framework {

// A memory file holding `bytes`, sealed so that nobody can change its size or contents any more.
Result<OwnedFd> seal_piece(std::span<const std::uint8_t> bytes);

// Whether `fd` holds a sealed piece of exactly `size` bytes (1 to `max_size`).
Result<void> check_piece(int fd, std::size_t size, std::size_t max_size);

// Reads a checked piece whole into `into` (its size).
Result<void> read_piece(int fd, std::span<std::uint8_t> into);

}  // namespace tessary::framework
