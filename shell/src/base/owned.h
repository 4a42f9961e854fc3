#pragma once
// One owner for every C library handle: the library's free function is part of the pointer's type, so
// each library needs an alias, never a deleter of its own.
#include <memory>

namespace tessary {

template <auto Free>
struct FreeWith {
  template <class T>
  void operator()(T* handle) const noexcept {
    Free(handle);
  }
};

// A handle of type T released by `Free` (unique_ptr never calls it with null).
template <class T, auto Free>
using Owned = std::unique_ptr<T, FreeWith<Free>>;

}  // namespace tessary
