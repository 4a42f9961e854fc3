#pragma once
// Whether an address belongs to the app origin, decided on the parsed origin rather than a prefix:
// "tessary://localhost.evil.example/" and "tessary://localhost@evil/" are other origins.
#include <string_view>

namespace tessary::framework::win32 {

// `uri` is "tessary://localhost" followed by nothing, or by a path, query or fragment. The scheme's
// case is ignored (URLs lower-case it); the host is compared as the runtime hands it over, lower case.
bool is_app_origin_uri(std::string_view uri);

}  // namespace tessary::framework::win32
