#pragma once
// A downloaded update package, kept in a temporary file as it arrives rather than in memory: an
// endless or oversized body costs disk up to the package bound, never the program's memory. The
// file has no name (it goes when closed), and once complete it is mapped read-only for the
// signature check and the installation.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "base/result.h"
#ifdef _WIN32
#include "platform/windows/handle.h"
#else
#include "base/owned_fd.h"
#endif

namespace tessary::updater {

class PackageFile {
 public:
  // A new, empty file in `directory`.
  static Result<PackageFile> create_in(const std::string& directory);

  PackageFile(PackageFile&& other) noexcept;
  PackageFile& operator=(PackageFile&& other) noexcept;
  PackageFile(const PackageFile&) = delete;
  PackageFile& operator=(const PackageFile&) = delete;
  ~PackageFile() = default;

  Status append(const char* data, std::size_t size);
  // No more bytes: the file is mapped and `bytes` answers its contents.
  Status seal();

  std::uint64_t size() const { return size_; }
  std::span<const std::uint8_t> bytes() const;

 private:
#ifdef _WIN32
  using File = platform::windows::Handle;
#else
  using File = OwnedFd;
#endif
  // Unmaps the complete file's view; a mapping's length goes with it, so it is a deleter of its own.
  struct Unmap {
    std::size_t size;  // the view's length, given with it
    void operator()(const void* view) const noexcept;
  };
  using View = std::unique_ptr<const void, Unmap>;

  explicit PackageFile(File file) : file_(std::move(file)) {}

  File file_;
  std::uint64_t size_ = 0;
  View view_;  // after the file: unmapped before it closes
};

}  // namespace tessary::updater
