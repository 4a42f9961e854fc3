#pragma once
// An owned Windows handle (closed once), and the system's own description of an error code.
#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

namespace tessary::platform::windows {

struct HandleCloser {
  void operator()(HANDLE handle) const {
    if (handle && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
};
using Handle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

struct KeyCloser {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using Key = std::unique_ptr<std::remove_pointer_t<HKEY>, KeyCloser>;

// FormatMessageW's text for `code`, without the trailing line break; the number when it has none.
std::string system_message(unsigned long code);

}  // namespace tessary::platform::windows
