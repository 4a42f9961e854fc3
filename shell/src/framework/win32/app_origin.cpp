/*
 * Checks the scheme ignoring case, then requires the authority to equal localhost exactly.
 */
#include "app_origin.h"

#include "base/ascii.h"
#include "framework/app.h"

namespace tessary::framework::win32 {

bool is_app_origin_uri(std::string_view uri) {
  const std::string_view scheme = kAppScheme;
  if (uri.size() < scheme.size() + 3 || !equals_ignoring_ascii_case(uri.substr(0, scheme.size()), scheme) ||
      uri.substr(scheme.size(), 3) != "://") {
    return false;
  }
  const auto rest = uri.substr(scheme.size() + 3);
  // The authority runs to the first slash, question mark or hash; with none of these it is the
  // whole rest.
  const auto end = rest.find_first_of("/?#");
  const auto authority = rest.substr(0, end);
  return authority == "localhost";
}

}  // namespace tessary::framework::win32
