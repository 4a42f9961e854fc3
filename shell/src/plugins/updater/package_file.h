#pragma once
// A downloaded update package, kept in a temporary file as it arrives rather than in memory: an
// endless or oversized body costs disk up to the package bound, never the program's memory. The
// file has no name (it goes when closed), and once complete it is mapped read-only for the
// signature check and the installation.
#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"

namespace tessary::updater {

class PackageFile {
 public:
  // A new, empty file in `directory`.
  static Result<PackageFile> create_in(const std::string& directory);

  PackageFile(PackageFile&& other) noexcept;
  PackageFile& operator=(PackageFile&& other) noexcept;
  PackageFile(const PackageFile&) = delete;
  PackageFile& operator=(const PackageFile&) = delete;
  ~PackageFile();

  Status append(const char* data, std::size_t size);
  // No more bytes: the file is mapped and `bytes` answers its contents.
  Status seal();

  std::uint64_t size() const { return size_; }
  std::span<const std::uint8_t> bytes() const;

 private:
  // A descriptor on Linux, a HANDLE on Windows; -1 is none on both.
  explicit PackageFile(std::intptr_t file) : file_(file) {}
  void release();

  std::intptr_t file_ = -1;
  std::uint64_t size_ = 0;
  void* map_ = nullptr;
};

}  // namespace tessary::updater
