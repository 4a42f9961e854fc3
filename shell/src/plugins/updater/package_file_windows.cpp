// The package file on Windows: a temporary file the system deletes when its one handle closes, mapped once
// complete.
#include <windows.h>

#include <algorithm>
#include <random>

#include "package_file.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

namespace tessary::updater {
namespace {

HANDLE handle_of(std::intptr_t file) { return reinterpret_cast<HANDLE>(file); }

std::string describe(DWORD code) { return platform::windows::system_message(code); }

}  // namespace

Result<PackageFile> PackageFile::create_in(const std::string& directory) {
  const std::string folder = directory.empty() ? "." : directory;
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    const auto name = platform::windows::to_wide(folder + "\\.update-" + std::to_string(random()));
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) return PackageFile(reinterpret_cast<std::intptr_t>(file));
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  return fail("the update package cannot be stored in " + folder + ": " + describe(GetLastError()));
}

void PackageFile::release() {
  if (map_) UnmapViewOfFile(map_);
  if (file_ != -1) CloseHandle(handle_of(file_));
  map_ = nullptr;
  file_ = -1;
}

Status PackageFile::append(const char* data, std::size_t size) {
  if (map_) return fail("the update package is already complete");
  std::size_t written = 0;
  while (written < size) {
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size - written, DWORD{1} << 30));
    DWORD done = 0;
    if (!WriteFile(handle_of(file_), data + written, piece, &done, nullptr)) {
      return fail("the update package cannot be stored: " + describe(GetLastError()));
    }
    written += done;
  }
  size_ += size;
  return {};
}

Status PackageFile::seal() {
  if (map_ || size_ == 0) return {};
  // The view keeps the mapping alive; its own handle is not needed past this.
  const platform::windows::Handle mapping(CreateFileMappingW(handle_of(file_), nullptr, PAGE_READONLY, 0, 0, nullptr));
  void* map = mapping ? MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0) : nullptr;
  if (!map) return fail("the update package cannot be read back: " + describe(GetLastError()));
  map_ = map;
  return {};
}

}  // namespace tessary::updater
