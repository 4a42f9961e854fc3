#pragma once
// The rules every web address passes before the shell hands it to the system: no backslash or control
// character in the text, an absolute http(s) URL with a host and without credentials. Answers the
// parser's serialised form, which is what gets opened.
#include <string>
#include <string_view>

#include "base/result.h"

namespace tessary {
Result<std::string> normalize_web_address(std::string_view text);
}  // namespace tessary
