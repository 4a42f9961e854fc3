#pragma once
#include <memory>

#include "framework/plugin.h"

namespace tessary {
std::unique_ptr<framework::Plugin> make_updater_plugin();
}  // namespace tessary
