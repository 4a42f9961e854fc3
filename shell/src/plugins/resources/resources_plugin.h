#pragma once
#include <memory>

#include "framework/plugin.h"

namespace tessary {
// "close": frees one handle of the handle table; an unknown rid is harmless.
std::unique_ptr<framework::Plugin> make_resources_plugin();
}  // namespace tessary
