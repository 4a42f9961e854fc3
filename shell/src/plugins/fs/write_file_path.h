#pragma once
// The `path` header of "write_file": percent-encoded by the page, decoded exactly once here.
#include <string>
#include <string_view>

#include "base/result.h"

namespace tessary {
// Refuses a bad escape, a NUL and anything but an absolute path.
Result<std::string> decode_write_path(std::string_view header);
}  // namespace tessary
