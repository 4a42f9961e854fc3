#pragma once
// The checks a Word document passes before anything is written: the request's fields, the size, the
// package's three required entries and the service's SHA-256. Common to every platform.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/command_error.h"
#include "base/result.h"

namespace tessary {

inline constexpr std::size_t kWordDocumentMaxBytes = 52'428'800;

bool is_valid_path_id(std::string_view id);  // projectId and documentVersionId
bool is_valid_sha256_text(std::string_view text);
// One plain file name ending ".docx": no separators, reserved characters or controls, at most 240
// UTF-16 units, and at most 255 bytes of UTF-8 (what a Linux file name can hold).
bool is_valid_word_file_name(std::string_view name);

Result<void, CommandError> check_docx(std::span<const std::uint8_t> bytes);
std::string sha256_hex(std::span<const std::uint8_t> bytes);

}  // namespace tessary
