// Window "main" never leaves the app origin: each navigation goes through the navigation policy. A web
// address the user chose goes to the link handler (the shell opens it in the default browser); no second
// window ever opens.
#include "framework/app.h"
#include "framework/navigation_policy.h"
#include "platform/windows/wide_text.h"
#include "web_view_host.h"

namespace tessary::framework::win32 {

using platform::windows::to_utf8;

// The runtime does not say whether a link was followed: a navigation the user started (a click, a key)
// counts as one. A download link to the page's own object URL arrives as DownloadStarting, not here.
void WebViewHost::decide(const std::string& uri, bool user, bool new_window) {
  NavigationRequest request;
  request.address = uri;
  request.frame = NavigationFrame::Top;
  request.user_gesture = user;
  request.link_click = user;
  request.new_window = new_window;
  if (decide_navigation(request, kAppOrigin) == NavigationDecision::OpenInBrowser && services_.open_link) {
    services_.open_link(uri);
  }
}

HRESULT WebViewHost::on_navigation_starting(ICoreWebView2NavigationStartingEventArgs* args) {
  if (!args) return S_OK;
  const auto uri = to_utf8(take_string([&](LPWSTR* out) { return args->get_Uri(out); }));
  BOOL user = FALSE;
  args->get_IsUserInitiated(&user);
  NavigationRequest request;
  request.address = uri;
  request.frame = NavigationFrame::Top;
  if (decide_navigation(request, kAppOrigin) == NavigationDecision::Allow) {
    release_page_state();  // a new document: the old one's handles and answers go
    return S_OK;
  }
  args->put_Cancel(TRUE);
  decide(uri, user != FALSE, false);
  return S_OK;
}

HRESULT WebViewHost::on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args) {
  if (!args) return S_OK;
  args->put_Handled(TRUE);
  const auto uri = to_utf8(take_string([&](LPWSTR* out) { return args->get_Uri(out); }));
  BOOL user = FALSE;
  args->get_IsUserInitiated(&user);
  decide(uri, user != FALSE, true);
  return S_OK;
}

// window.close() from the page ends the program as closing the window does.
HRESULT WebViewHost::on_window_close_requested(IUnknown* /*args*/) {
  if (services_.app) services_.app->exit_after_shutdown(0);
  return S_OK;
}

}  // namespace tessary::framework::win32
