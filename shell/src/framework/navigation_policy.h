#pragma once
// Window "main" never leaves the app origin: what becomes of each navigation the page (or the user in
// it) starts. A pure function, so each toolkit's host asks the same question the same way.
#include <string_view>

namespace tessary::framework {

// Which frame navigates; Unknown where the toolkit does not say (WebKitGTK's policy decision): then a
// subframe's blank start passes, and the host sends a top frame that reached it back to the app page.
enum class NavigationFrame { Top, Sub, Unknown };

struct NavigationRequest {
  std::string_view address;  // empty when the toolkit gave none
  NavigationFrame frame = NavigationFrame::Unknown;
  bool user_gesture = false;  // the user's own click or key, not the page's script
  bool link_click = false;    // a link was followed (as opposed to a script, a form or a reload)
  bool new_window = false;    // a new window was asked for (target=_blank, window.open)
};

enum class NavigationDecision {
  Allow,          // the app origin's pages, and a subframe's blank start
  Cancel,         // everything else
  OpenInBrowser,  // a link the user clicked that leads out of the app: cancel, and hand it to the browser
  Download,       // a file the page made itself (a download link to its own object URL)
};

NavigationDecision decide_navigation(const NavigationRequest& request, std::string_view app_origin);

// Whether `address` is a page of the app origin ("<origin>/..."), the only place the bridge answers.
bool is_app_page_address(std::string_view address, std::string_view app_origin);

}  // namespace tessary::framework
