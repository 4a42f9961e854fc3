#pragma once
#include <memory>

#include "framework/plugin.h"

namespace tessary {
std::unique_ptr<framework::Plugin> make_fs_plugin();
}  // namespace tessary
