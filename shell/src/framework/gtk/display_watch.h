#pragma once

namespace tessary::framework {

// Calls `lost(data)` once when the connection to the X server breaks, instead of GDK's handler, which
// ends the process at once. Xlib marks the display dead when `lost` returns: later X calls do nothing.
// Without an X11 display (Wayland) nothing is watched. Kept apart from the rest: Xlib's macros (Status,
// None, Bool) clash with the program's own names.
void watch_x11_display(void (*lost)(void* data), void* data);

}  // namespace tessary::framework
