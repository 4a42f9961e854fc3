/*
 * Reads and sets process environment variables on Windows, converting between UTF-8 and the
 * system's UTF-16.
 */
#include "platform/environment.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "platform/windows/wide_text.h"

namespace tessary::platform {
namespace {

// A high surrogate must be followed by a low one, and a low one may never stand alone, so to_utf8
// only receives well-formed text.
bool is_valid_utf16(std::wstring_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> read_unicode_environment(const std::string& name) {
  const auto wide_name = windows::to_wide(name);
  std::wstring value;
  // Without a buffer, the call answers the size needed including the terminating zero; 0 means the
  // variable is unset or the call failed.
  DWORD size = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  while (size > 0) {
    value.assign(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(), size);
    // On success the answered length excludes the zero, so it is smaller than size: size 6 for
    // "hello" gives length 5. A larger answer means the value grew, and the loop retries with it.
    if (length < size) {
      value.resize(length);
      break;
    }
    size = length;  // grew in between
  }
  // Text with an invalid surrogate is answered as none rather than converted with losses.
  if (size == 0 || !is_valid_utf16(value)) return std::nullopt;
  return windows::to_utf8(value);
}

Status write_environment(const std::string& name, const std::string& value) {
  // Through the C runtime, which also sets the process's own block: libcurl reads proxies with getenv.
  const auto wide_name = windows::to_wide(name), wide_value = windows::to_wide(value);
  // _wputenv_s answers an errno value, which strerror turns into the failure text.
  if (const errno_t error = _wputenv_s(wide_name.c_str(), wide_value.c_str()); error != 0) {
    return fail(std::string(std::strerror(error)));
  }
  return {};
}

}  // namespace tessary::platform
