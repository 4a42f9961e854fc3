#pragma once
// An owned Windows handle (closed once), and the system's own description of an error code.
#include <windows.h>

#include <string>
#include <type_traits>

#include "base/owned.h"

namespace tessary::platform::windows {

// Some calls answer INVALID_HANDLE_VALUE rather than null for no handle.
inline void close_handle(HANDLE handle) {
  if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
}
using Handle = Owned<std::remove_pointer_t<HANDLE>, close_handle>;
using Key = Owned<std::remove_pointer_t<HKEY>, RegCloseKey>;

// FormatMessageW's text for `code`, without the trailing line break; the number when it has none.
std::string system_message(unsigned long code);

}  // namespace tessary::platform::windows
