#include "display_watch.h"

#include <X11/Xlib.h>
#include <gdk/gdkx.h>

namespace tessary::framework {
namespace {

struct Watch {
  void (*lost)(void*);
  void* data;
};
Watch watch{};

}  // namespace

void watch_x11_display(void (*lost)(void* data), void* data) {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return;
  watch = {lost, data};
  // Returning from the I/O error handler hands over to the exit handler, which returns in turn.
  XSetIOErrorHandler([](Display*) { return 0; });
  XSetIOErrorExitHandler(
      gdk_x11_display_get_xdisplay(display), [](Display*, void*) { watch.lost(watch.data); }, nullptr);
}

}  // namespace tessary::framework
