#pragma once
// The toolkit's top-level window, as dialogs take their parent: a GtkWindow here, an HWND on Windows.
#ifdef _WIN32
typedef struct HWND__* HWND;  // NOLINT(bugprone-reserved-identifier): the system's own name
#else
typedef struct _GtkWindow GtkWindow;  // NOLINT(bugprone-reserved-identifier): GTK's own name
#endif

namespace tessary::framework {

#ifdef _WIN32
using NativeWindow = HWND;
#else
using NativeWindow = GtkWindow*;
#endif

}  // namespace tessary::framework
