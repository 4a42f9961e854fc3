#pragma once
#include <memory>

#include "framework/plugin.h"

namespace tessary {
// The framework's built-in "app" set: read-only facts about the program.
std::unique_ptr<framework::Plugin> make_app_plugin();
}  // namespace tessary
