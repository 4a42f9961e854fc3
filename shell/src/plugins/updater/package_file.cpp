/*
 * Gives PackageFile its move operations and its byte view, shared by the POSIX and Windows
 * sources.
 */
#include "package_file.h"

#include <utility>

namespace tessary::updater {

// A moved-from package holds nothing, its size included.
PackageFile::PackageFile(PackageFile&& other) noexcept
    : file_(std::move(other.file_)), size_(std::exchange(other.size_, 0)), view_(std::move(other.view_)) {}

PackageFile& PackageFile::operator=(PackageFile&& other) noexcept {
  if (this != &other) {
    // The view is replaced before the file, so this object's old mapping is unmapped before its
    // old file closes.
    view_ = std::move(other.view_);
    file_ = std::move(other.file_);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

std::span<const std::uint8_t> PackageFile::bytes() const {
  // An empty or unsealed package has no view and answers an empty span.
  if (!view_) return {};
  return {static_cast<const std::uint8_t*>(view_.get()), static_cast<std::size_t>(size_)};
}

}  // namespace tessary::updater
