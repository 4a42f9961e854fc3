// Window "main" never leaves the app origin: each navigation goes through the navigation policy. A web
// address the user chose goes to the link handler (the shell opens it in the default browser); no second
// window ever opens.
#include "framework/app.h"
#include "framework/navigation_policy.h"
#include "framework/runtime.h"
#include "platform/windows/wide_text.h"
#include "web_view_host.h"

namespace tessary::framework::win32 {

using platform::windows::to_utf8;

// The runtime does not say whether a link was followed: a navigation the user started (a click, a key)
// counts as one. A download link to the page's own object URL arrives as DownloadStarting, not here.
NavigationDecision WebViewHost::decide(const std::string& uri, NavigationFrame frame, bool user, bool new_window) {
  NavigationRequest request;
  request.address = uri;
  request.frame = frame;
  request.user_gesture = user;
  request.link_click = user;
  request.new_window = new_window;
  const auto decision = decide_navigation(request, kAppOrigin);
  if (decision == NavigationDecision::OpenInBrowser && services_.open_link) services_.open_link(uri);
  return decision;
}

// Subframes get the top frame's rules: the content security policy is not the only thing holding them.
HRESULT WebViewHost::guard_navigation(ICoreWebView2NavigationStartingEventArgs* args, NavigationFrame frame) {
  if (!args) return S_OK;
  const auto uri = to_utf8(take_string([&](LPWSTR* out) { return args->get_Uri(out); }));
  BOOL user = FALSE;
  args->get_IsUserInitiated(&user);
  if (decide(uri, frame, user != FALSE, false) != NavigationDecision::Allow) {
    args->put_Cancel(TRUE);
  } else if (frame == NavigationFrame::Top) {
    release_page_state();  // a new document: the old one's handles and answers go
  }
  return S_OK;
}

HRESULT WebViewHost::on_navigation_starting(ICoreWebView2NavigationStartingEventArgs* args) {
  return guard_navigation(args, NavigationFrame::Top);
}

HRESULT WebViewHost::on_frame_navigation_starting(ICoreWebView2NavigationStartingEventArgs* args) {
  return guard_navigation(args, NavigationFrame::Sub);
}

HRESULT WebViewHost::on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args) {
  if (!args) return S_OK;
  args->put_Handled(TRUE);
  const auto uri = to_utf8(take_string([&](LPWSTR* out) { return args->get_Uri(out); }));
  BOOL user = FALSE;
  args->get_IsUserInitiated(&user);
  decide(uri, NavigationFrame::Top, user != FALSE, true);
  return S_OK;
}

// window.close() from the page ends the program, once this callback has returned to the runtime: the
// shutdown closes this very view and destroys its window.
HRESULT WebViewHost::on_window_close_requested(IUnknown* /*args*/) {
  Runtime::post_main([self = self_] {
    WebViewHost* host = *self;
    if (host && host->services_.app) host->services_.app->exit_after_shutdown(0);
  });
  return S_OK;
}

}  // namespace tessary::framework::win32
