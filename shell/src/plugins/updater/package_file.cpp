#include "package_file.h"

#include <utility>

namespace tessary::updater {

PackageFile::PackageFile(PackageFile&& other) noexcept
    : file_(std::exchange(other.file_, -1)),
      size_(std::exchange(other.size_, 0)),
      map_(std::exchange(other.map_, nullptr)) {}

PackageFile& PackageFile::operator=(PackageFile&& other) noexcept {
  if (this != &other) {
    release();
    file_ = std::exchange(other.file_, -1);
    size_ = std::exchange(other.size_, 0);
    map_ = std::exchange(other.map_, nullptr);
  }
  return *this;
}

PackageFile::~PackageFile() { release(); }

std::span<const std::uint8_t> PackageFile::bytes() const {
  if (!map_) return {};
  return {static_cast<const std::uint8_t*>(map_), static_cast<std::size_t>(size_)};
}

}  // namespace tessary::updater
