/*
 * Converts text between UTF-8 and UTF-16 for the wide Windows calls, and turns Windows error codes
 * into text. Each conversion makes two calls: the first measures the output and the second fills a
 * buffer of exactly that size. system_message asks the system for its own description and trims
 * what trails it.
 */
#include "platform/windows/wide_text.h"

#include "platform/windows/handle.h"

#include <windows.h>

#include "base/owned.h"

namespace tessary::platform::windows {

std::wstring to_wide(std::string_view utf8) {
  // Empty input returns at once, so the sizing calls never see a zero length.
  if (utf8.empty()) return {};
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), size);
  return wide;
}

std::string to_utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size, nullptr, nullptr);
  return utf8;
}

// Only the four codes listed get a symbolic name; any other code, e.g. 5, gives "Windows error
// code 5".
std::string windows_error_text(unsigned long code) {
  switch (code) {
    case ERROR_NO_SUCH_LOGON_SESSION: return "Windows ERROR_NO_SUCH_LOGON_SESSION";
    case ERROR_INVALID_PARAMETER: return "Windows ERROR_INVALID_PARAMETER";
    case ERROR_INVALID_FLAGS: return "Windows ERROR_INVALID_FLAGS";
    case ERROR_BAD_USERNAME: return "Windows ERROR_BAD_USERNAME";
    default: return "Windows error code " + std::to_string(code);
  }
}

std::string system_message(unsigned long code) {
  wchar_t* text = nullptr;
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // Frees the buffer FormatMessageW allocated, with LocalFree, whichever way the function returns.
  const Owned<wchar_t, LocalFree> owned(text);
  std::wstring_view view(text ? text : L"", length);
  while (!view.empty() && (view.back() == L'\n' || view.back() == L'\r' || view.back() == L' ')) view.remove_suffix(1);
  // With no text, e.g. a code the system does not know, the answer is "error" followed by the
  // number.
  if (view.empty()) return "error " + std::to_string(code);
  return to_utf8(view);
}

}  // namespace tessary::platform::windows
