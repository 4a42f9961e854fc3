#pragma once
// The `Owned` form of a POSIX file descriptor: a descriptor is an int, not a pointer, so it travels in
// a small wrapper that unique_ptr can hold (-1 is "none"), and close() is the free function.
#include <unistd.h>

#include <cstddef>
#include <memory>

namespace tessary {

struct Descriptor {
  int fd = -1;
  Descriptor() = default;
  Descriptor(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): unique_ptr's empty value
  Descriptor(int value) : fd(value < 0 ? -1 : value) {}  // NOLINT(google-explicit-constructor)
  operator int() const { return fd; }  // NOLINT(google-explicit-constructor): passed straight to the system
  explicit operator bool() const { return fd >= 0; }
  friend bool operator==(Descriptor a, Descriptor b) { return a.fd == b.fd; }
  friend bool operator==(Descriptor a, std::nullptr_t) { return a.fd < 0; }
};

struct CloseDescriptor {
  using pointer = Descriptor;
  void operator()(Descriptor descriptor) const noexcept { ::close(descriptor.fd); }
};

// A descriptor closed with its owner; get() hands it to system calls, release() gives it away.
using OwnedFd = std::unique_ptr<Descriptor, CloseDescriptor>;

// Closes at once and answers close()'s result, for a file whose last write errors show only there.
inline int close_now(OwnedFd& owned) { return ::close(owned.release().fd); }

}  // namespace tessary
