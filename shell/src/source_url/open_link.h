#pragma once
#include <string>

namespace tessary {
// A link the user clicked that leads out of the app: opened in the default browser when it passes
// the web-address rules, dropped otherwise. Called on the main thread; the launch runs on a blocking
// thread.
void open_link_in_default_browser(const std::string& uri);
}  // namespace tessary
