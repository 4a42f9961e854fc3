#pragma once
// Owning pointers for GLib/GObject handles.
#include <glib-object.h>

#include <memory>

namespace tessary {

struct GObjectUnref {
  void operator()(gpointer object) const {
    if (object) g_object_unref(object);
  }
};
template <class T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GFreeDeleter {
  void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GErrorDeleter {
  void operator()(GError* error) const {
    if (error) g_error_free(error);
  }
};
using GErrorPtr = std::unique_ptr<GError, GErrorDeleter>;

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
