#include "platform/files.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

namespace tessary::platform {

Status write_new_file(const std::string& path, std::span<const std::uint8_t> bytes) {
  const auto wide = windows::to_wide(path);
  // CREATE_NEW fails on anything already there, a link included.
  windows::Handle file(
      CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    file.release();
    return fail(windows::system_message(GetLastError()));
  }
  DWORD error = ERROR_SUCCESS;
  std::size_t written = 0;
  while (written < bytes.size() && error == ERROR_SUCCESS) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
    DWORD done = 0;
    if (!WriteFile(file.get(), bytes.data() + written, piece, &done, nullptr)) error = GetLastError();
    written += done;
  }
  if (error == ERROR_SUCCESS && !FlushFileBuffers(file.get())) error = GetLastError();
  if (!CloseHandle(file.release()) && error == ERROR_SUCCESS) error = GetLastError();
  if (error != ERROR_SUCCESS) {
    DeleteFileW(wide.c_str());
    return fail(windows::system_message(error));
  }
  return {};
}

Status create_folders(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(windows::to_wide(path)), error);
  if (error) return fail(error.message());
  return {};
}

}  // namespace tessary::platform
