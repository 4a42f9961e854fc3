#include "framework/navigation_policy.h"

#include "framework/download_names.h"

namespace tessary::framework {
namespace {

// Where a subframe may start.
bool is_inert_address(std::string_view address) { return address == "about:blank"; }

}  // namespace

bool is_app_page_address(std::string_view address, std::string_view app_origin) {
  return address.size() > app_origin.size() && address.starts_with(app_origin) && address[app_origin.size()] == '/';
}

NavigationDecision decide_navigation(const NavigationRequest& request, std::string_view app_origin) {
  if (request.address.empty()) return NavigationDecision::Cancel;
  if (!request.new_window) {
    if (is_app_page_address(request.address, app_origin)) return NavigationDecision::Allow;
    if (is_inert_address(request.address) && request.frame != NavigationFrame::Top) return NavigationDecision::Allow;
  }
  // The page makes its file before it clicks the link, so the click no longer counts as the user's gesture.
  if (request.link_click && is_app_blob_uri(request.address, app_origin)) return NavigationDecision::Download;
  if (request.link_click && request.user_gesture) return NavigationDecision::OpenInBrowser;
  return NavigationDecision::Cancel;
}

}  // namespace tessary::framework
