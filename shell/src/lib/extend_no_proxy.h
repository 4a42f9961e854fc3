#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tessary {

// The joined no-proxy list for the values of NO_PROXY and no_proxy (nullopt: absent or not valid
// UTF-8): entries split at ",", trimmed of Unicode White_Space, de-duplicated ignoring ASCII case
// (first spelling kept), then "127.0.0.1" and "localhost" appended when missing.
std::string build_no_proxy_list(const std::optional<std::string>& upper, const std::optional<std::string>& lower);

// Rewrites NO_PROXY and no_proxy in the process environment (both, on every start). Fails with a
// text naming the variable, the value and the system's error.
Status extend_no_proxy();

}  // namespace tessary
