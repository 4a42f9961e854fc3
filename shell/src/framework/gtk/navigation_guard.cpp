// Window "main" never leaves the app origin. A link the user clicks goes to the external link handler
// (the shell opens web addresses in the default browser); anything else is refused.
#include <cstring>

#include "app_internal.h"

namespace tessary::framework {
namespace {

// Where a subframe may start. The policy does not say which frame navigates, so a top frame that
// reaches it is sent back to the app page once the navigation commits (see on_page_committed).
bool is_inert_uri(const char* uri) { return std::strcmp(uri, "about:blank") == 0; }

}  // namespace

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
  if (!uri) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && (app->is_app_page_uri(uri) || is_inert_uri(uri))) {
    webkit_policy_decision_use(decision);
    return TRUE;
  }
  const bool link_click = webkit_navigation_action_get_navigation_type(action) == WEBKIT_NAVIGATION_TYPE_LINK_CLICKED;
  // A file the page made itself (a download link to its own object URL). The page makes the file before
  // it clicks the link, so the click no longer counts as the user's gesture.
  if (link_click && app->is_app_download_uri(uri)) {
    webkit_policy_decision_download(decision);
    return TRUE;
  }
  if (link_click && webkit_navigation_action_is_user_gesture(action) && app->link_handler_) app->link_handler_(uri);
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

}  // namespace tessary::framework
