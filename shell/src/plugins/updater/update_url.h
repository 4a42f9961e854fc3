#pragma once
// Which addresses the updater may fetch manifests and packages from: https only; plain http only to
// this machine, and only in builds made for the update tests.
#include <string_view>

#include "base/result.h"

namespace tessary::updater {

// `what` names the address in the refusal ("the update manifest address").
Status check_update_url(std::string_view url, bool allow_loopback_http, std::string_view what);

}  // namespace tessary::updater
