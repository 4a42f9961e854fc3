#pragma once
// The local copies of Word documents: one fresh folder per copy under the program's data folder,
// never overwritten and never deleted by the program.
#include <cstdint>
#include <span>
#include <string>

#include "base/command_error.h"
#include "base/result.h"

namespace tessary {

// <data>/paper_word_copies/<projectId>/<documentVersionId>/<ms>-<n>; takes the process-wide
// counter's next value.
std::string word_copy_dir(const std::string& data_dir, const std::string& project_id,
                          const std::string& document_version_id);

// Creates the folder with its missing parents.
Result<void, CommandError> create_word_copy_dir(const std::string& dir);

// Creates `path` as a new file (never through a link), writes and flushes the bytes; a failed write
// or flush removes the file again.
Result<void, CommandError> write_word_copy(const std::string& path, std::span<const std::uint8_t> bytes);

}  // namespace tessary
