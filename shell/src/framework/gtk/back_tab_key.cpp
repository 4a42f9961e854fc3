#include "back_tab_key.h"

#include <gtk/gtk.h>

namespace tessary::framework {

namespace {

// Runs before the view's own handler (key events are run-last): the engine reads the changed key.
gboolean as_tab(GtkWidget*, GdkEventKey* event, gpointer) {
  if (event->keyval == GDK_KEY_ISO_Left_Tab) event->keyval = GDK_KEY_Tab;
  return FALSE;
}

}  // namespace

void report_back_tab_as_tab(WebKitWebView* view) {
  g_signal_connect(view, "key-press-event", G_CALLBACK(as_tab), nullptr);
  g_signal_connect(view, "key-release-event", G_CALLBACK(as_tab), nullptr);
}

}  // namespace tessary::framework
