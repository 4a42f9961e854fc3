/*
 * Opens a URI with GIO's default handler for it and turns a failed launch into a failed Status
 * carrying GLib's message.
 */
#include "platform/url_launcher.h"

#include <gio/gio.h>

#include "base/gobject_ptr.h"

namespace tessary::platform {

Status launch_default_for_uri(const std::string& uri) {
  GError* raw_error = nullptr;
  if (!g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw_error)) {
    GErrorPtr error(raw_error);
    // A failure that leaves no error object still fails, with a fixed text.
    return fail(error ? std::string(error->message) : std::string("no default handler"));
  }
  return {};
}

}  // namespace tessary::platform
