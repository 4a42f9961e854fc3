#pragma once
#include <webkit2/webkit2.h>

namespace tessary::framework {

// X keyboards send Shift+Tab as ISO_Left_Tab, which WebKitGTK hands the page as the key "Unidentified":
// the page's own Tab handling (focus kept inside a dialog) never sees it. The view's key events carry it
// as Tab with Shift held, the way every other engine reports it.
void report_back_tab_as_tab(WebKitWebView* view);

}  // namespace tessary::framework
