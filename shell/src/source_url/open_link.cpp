/*
 * Normalises a clicked link and launches only the serialised address in the default browser on a
 * blocking thread; every failure is silent.
 */
#include "open_link.h"

#include "framework/runtime.h"
#include "platform/url_launcher.h"
#include "source_url.h"

namespace tessary {

void open_link_in_default_browser(const std::string& uri) {
  auto address = normalize_web_address(uri);
  if (!address) return;
  framework::Runtime::instance().spawn_blocking(
      [address = std::move(address).value()] { (void)platform::launch_default_for_uri(address); });
}

}  // namespace tessary
