#include "platform/files.h"

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <tuple>
#include <utility>

#include "platform/unfinished_writes.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

namespace tessary::platform {
namespace {

// Writes every byte, flushes them to the disk and closes the file; the first failure's code, or success.
DWORD write_flush_close(windows::Handle file, std::span<const std::uint8_t> bytes) {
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
  return error;
}

}  // namespace

Status write_new_file(const std::string& path, std::span<const std::uint8_t> bytes) {
  const auto wide = windows::to_wide(path);
  // CREATE_NEW fails on anything already there, a link included.
  windows::Handle file(
      CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    static_cast<void>(file.release());  // nothing to close
    return fail(windows::system_message(GetLastError()));
  }
  const DWORD error = write_flush_close(std::move(file), bytes);
  if (error != ERROR_SUCCESS) {
    DeleteFileW(wide.c_str());
    return fail(windows::system_message(error));
  }
  return {};
}

namespace {

WriteFailure failure_kind(DWORD code) {
  switch (code) {
    case ERROR_FILENAME_EXCED_RANGE: return WriteFailure::name_too_long;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return WriteFailure::no_permission;
    case ERROR_WRITE_PROTECT: return WriteFailure::read_only;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return WriteFailure::no_space;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_DIRECTORY: return WriteFailure::folder_gone;
    default: return WriteFailure::other;
  }
}

Failure<WriteError> write_failure(DWORD code) {
  return fail(WriteError{failure_kind(code), windows::system_message(code)});
}

// A short name of its own beside the target, so that a long target name does not make the temporary
// file fail first.
std::pair<windows::Handle, std::filesystem::path> create_temporary_beside(const std::filesystem::path& target,
                                                                          DWORD& error) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const auto name = L"~tessary-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64()) +
                      L"-" + std::to_wstring(++counter) + L".tmp";
    auto candidate = target.parent_path() / name;
    windows::Handle file(
        CreateFileW(candidate.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() != INVALID_HANDLE_VALUE) return {std::move(file), std::move(candidate)};
    static_cast<void>(file.release());  // nothing to close
    error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  return {windows::Handle(), std::filesystem::path()};
}

}  // namespace

// The program's private files live in the user's profile, which the system already keeps to the user.
Result<void, WriteError> replace_file(const std::string& path, std::span<const std::uint8_t> bytes, FileAccess) {
  const std::filesystem::path target(windows::to_wide(path));
  // NTFS names hold 255 UTF-16 units; past that the system's own answer depends on the whole path's length
  // (often "path not found"), which would send the user looking for a missing folder.
  if (target.filename().native().size() > 255) {
    return fail(WriteError{WriteFailure::name_too_long, windows::system_message(ERROR_FILENAME_EXCED_RANGE)});
  }
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
      !(attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
    return fail(WriteError{WriteFailure::is_folder, windows::system_message(ERROR_ACCESS_DENIED)});
  }
  DWORD error = ERROR_SUCCESS;
  windows::Handle file;
  std::filesystem::path temporary;
  // Known to the unfinished-write registry while it exists, so the program ending mid-write removes it.
  const UnfinishedWrite unfinished([&] {
    std::tie(file, temporary) = create_temporary_beside(target, error);
    return file ? temporary : std::filesystem::path();
  });
  if (unfinished.refused()) return fail(WriteError{WriteFailure::other, "the program is closing"});
  if (!file) return write_failure(error);
  error = write_flush_close(std::move(file), bytes);
  // The move replaces a link at the target rather than writing through it.
  if (error == ERROR_SUCCESS &&
      !MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    error = GetLastError();
  }
  if (error != ERROR_SUCCESS) {
    DeleteFileW(temporary.c_str());
    return write_failure(error);
  }
  return {};
}

Result<std::optional<std::string>> read_small_file(const std::string& path, std::size_t limit) {
  HANDLE opened = CreateFileW(windows::to_wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) return std::optional<std::string>();
    return fail(windows::system_message(code));
  }
  const windows::Handle file(opened);
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return std::optional<std::string>();
  std::string text;
  char buffer[16384];
  for (;;) {
    DWORD n = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &n, nullptr)) return fail(windows::system_message(GetLastError()));
    if (n == 0) return std::optional<std::string>(std::move(text));
    if (text.size() + n > limit) return fail("the file is larger than " + std::to_string(limit) + " bytes");
    text.append(buffer, n);
  }
}

void restrict_to_owner(const std::string&) {}

Status create_folders(const std::string& path) {
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(windows::to_wide(path)), error);
  if (error) return fail(error.message());
  return {};
}

}  // namespace tessary::platform
