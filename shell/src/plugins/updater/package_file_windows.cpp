// The package file on Windows: a temporary file the system deletes when its one handle closes, mapped once
// complete.
#include <windows.h>

#include <algorithm>
#include <random>
#include <utility>

#include "package_file.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

namespace tessary::updater {
namespace {

// Turns a Windows error code into the system's message text.
std::string describe(DWORD code) { return platform::windows::system_message(code); }

}  // namespace

// Up to 16 random names are tried. With share mode 0 no other handle can open the file, and the
// system deletes it when this handle closes.
Result<PackageFile> PackageFile::create_in(const std::string& directory) {
  const std::string folder = directory.empty() ? "." : directory;
  std::random_device random;
  for (int attempt = 0; attempt < 16; ++attempt) {
    // For example, folder "C:\tmp" and the random number 12345 give "C:\tmp\.update-12345".
    const auto name = platform::windows::to_wide(folder + "\\.update-" + std::to_string(random()));
    platform::windows::Handle file(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    if (file.get() != INVALID_HANDLE_VALUE) return PackageFile(std::move(file));
    // Only a name collision is retried; any other failure stops at once. After 16 collisions the
    // last error reported is the collision.
    if (GetLastError() != ERROR_FILE_EXISTS) break;
  }
  return fail("the update package cannot be stored in " + folder + ": " + describe(GetLastError()));
}

// UnmapViewOfFile needs only the base address, so the stored length is not used here.
void PackageFile::Unmap::operator()(const void* view) const noexcept { UnmapViewOfFile(view); }

Status PackageFile::append(const char* data, std::size_t size) {
  if (view_) return fail("the update package is already complete");
  std::size_t written = 0;
  while (written < size) {
    // WriteFile takes a DWORD length, so large chunks are written in pieces of at most 1 GiB; 3
    // GiB left takes three calls.
    const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(size - written, DWORD{1} << 30));
    DWORD done = 0;
    if (!WriteFile(file_.get(), data + written, piece, &done, nullptr)) {
      return fail("the update package cannot be stored: " + describe(GetLastError()));
    }
    // WriteFile may report fewer bytes than the piece, and the loop continues from there.
    written += done;
  }
  size_ += size;
  return {};
}

Status PackageFile::seal() {
  // Sealing twice does nothing. An empty file stays unmapped, since a mapping of an empty file
  // with size 0 cannot be created.
  if (view_ || size_ == 0) return {};
  // The view keeps the mapping alive; its own handle is not needed past this.
  const platform::windows::Handle mapping(CreateFileMappingW(file_.get(), nullptr, PAGE_READONLY, 0, 0, nullptr));
  // Sizes and offset 0 map the whole file as it stands.
  void* view = mapping ? MapViewOfFile(mapping.get(), FILE_MAP_READ, 0, 0, 0) : nullptr;
  // The error text comes from whichever of the two calls failed.
  if (!view) return fail("the update package cannot be read back: " + describe(GetLastError()));
  view_ = View(view, Unmap{static_cast<std::size_t>(size_)});
  return {};
}

}  // namespace tessary::updater
