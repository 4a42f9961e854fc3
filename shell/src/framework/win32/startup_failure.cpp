#include "startup_failure.h"

#include <windows.h>

#include <cstdio>

#include "platform/known_folders.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

namespace tessary::framework::win32 {

using platform::windows::to_wide;

std::wstring startup_log_path(const std::string& identifier) {
  return to_wide(platform::local_data_folder() + "\\" + identifier + "\\startup.log");
}

void end_start(const std::string& product_name, const std::string& identifier, const std::string& reason) {
  const auto folder = to_wide(platform::local_data_folder() + "\\" + identifier);
  CreateDirectoryW(folder.c_str(), nullptr);
  SYSTEMTIME now{};
  GetSystemTime(&now);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02uT%02u:%02u:%02uZ ", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  const std::string line = stamp + reason + "\r\n";
  platform::windows::Handle log(CreateFileW(startup_log_path(identifier).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (log.get() != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(log.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
  }
  log.reset();
  std::fprintf(stderr, "%s\n", reason.c_str());  // started from a console: seen there too
  std::fflush(stderr);
  const auto text = to_wide(reason + "\n\n(" + platform::local_data_folder() + "\\" + identifier + "\\startup.log)");
  MessageBoxW(nullptr, text.c_str(), to_wide(product_name).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  ExitProcess(kStartupFailureStatus);
}

}  // namespace tessary::framework::win32
