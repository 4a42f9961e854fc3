#pragma once
// UTF-8 <-> UTF-16 for the wide Windows calls; invalid input becomes U+FFFD rather than a failure, the
// checks that matter to a caller happen before text reaches here.
#include <string>
#include <string_view>

namespace tessary::platform::windows {

std::wstring to_wide(std::string_view utf8);
std::string to_utf8(std::wstring_view wide);

// "Windows error code {n}", or the symbolic name for the few codes callers name.
std::string windows_error_text(unsigned long code);

}  // namespace tessary::platform::windows
