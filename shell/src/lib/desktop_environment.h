#pragma once
#include "base/json.h"

namespace tessary {
// {"target", "apiBaseUrl"}: the build target and its API origin, in that order.
OrderedJson desktop_environment();
}  // namespace tessary
