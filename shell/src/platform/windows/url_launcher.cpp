/*
 * Hands a URI to the system's open action, with no parameters.
 */
#include "platform/url_launcher.h"

#include "platform/system_open.h"

namespace tessary::platform {

Status launch_default_for_uri(const std::string& uri) { return open_with_system(uri, ""); }

}  // namespace tessary::platform
