// Window "main" never leaves the app origin: each navigation goes through the navigation policy. A link
// the user clicks that leads out goes to the external link handler (the shell opens web addresses in the
// default browser).
#include "app_internal.h"
#include "framework/navigation_policy.h"

namespace tessary::framework {

void GtkApp::install_navigation_guard() {
  g_signal_connect(web_view_, "decide-policy", G_CALLBACK(&GtkApp::on_decide_policy), this);
}

gboolean GtkApp::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                  gpointer self) {
  auto* app = static_cast<GtkApp*>(self);
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    return FALSE;  // responses: the default handling
  }
  auto* action = webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  // The policy does not say which frame navigates, so a top frame that reaches a subframe's blank start
  // is sent back to the app page once the navigation commits (see on_page_committed).
  const NavigationRequest request{
      .address = uri ? std::string_view(uri) : std::string_view(),
      .frame = NavigationFrame::Unknown,
      .user_gesture = webkit_navigation_action_is_user_gesture(action) != FALSE,
      .link_click = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED,
      .new_window = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION,
  };
  switch (decide_navigation(request, kAppOrigin)) {
    case NavigationDecision::Allow: webkit_policy_decision_use(decision); break;
    case NavigationDecision::Download: webkit_policy_decision_download(decision); break;
    case NavigationDecision::OpenInBrowser:
      if (app->link_handler_) app->link_handler_(uri);
      webkit_policy_decision_ignore(decision);
      break;
    case NavigationDecision::Cancel: webkit_policy_decision_ignore(decision); break;
  }
  return TRUE;
}

}  // namespace tessary::framework
