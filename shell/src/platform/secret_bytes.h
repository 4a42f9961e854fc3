#pragma once
// Buffers for secrets: the memory is overwritten with zeros before it goes back to the allocator,
// including the old block when a vector grows.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace tessary::platform {

template <class T>
struct WipingAllocator {
  using value_type = T;
  WipingAllocator() = default;
  template <class U>
  WipingAllocator(const WipingAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(::operator new(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept {
    sodium_memzero(p, n * sizeof(T));
    ::operator delete(p);
  }
  template <class U>
  bool operator==(const WipingAllocator<U>&) const noexcept {
    return true;
  }
};

using SecretBytes = std::vector<std::uint8_t, WipingAllocator<std::uint8_t>>;

// For the few plain strings a secret has to pass through (the JSON argument, the JSON answer).
inline void wipe(std::string& text) noexcept {
  sodium_memzero(text.data(), text.size());
  text.clear();
}

}  // namespace tessary::platform
