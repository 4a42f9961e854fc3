#pragma once
// Owning pointers for GLib/GObject handles.
#include <glib-object.h>

#include <memory>

#include "base/owned.h"

namespace tessary {

template <class T>
using GObjectPtr = Owned<T, g_object_unref>;
using GCharPtr = Owned<gchar, g_free>;
using GErrorPtr = Owned<GError, g_error_free>;
using GBytesPtr = Owned<GBytes, g_bytes_unref>;

// Takes a new reference (for borrowed pointers that must outlive the call).
template <class T>
GObjectPtr<T> ref_object(T* object) {
  return GObjectPtr<T>(object ? static_cast<T*>(g_object_ref(object)) : nullptr);
}

// A shared reference, for handles captured by callbacks that hop between threads.
template <class T>
std::shared_ptr<T> share_object(T* object) {
  return std::shared_ptr<T>(object ? static_cast<T*>(g_object_ref(object)) : nullptr, [](T* o) {
    if (o) g_object_unref(o);
  });
}

}  // namespace tessary
