#pragma once
#include <memory>

#include "chosen_paths.h"
#include "framework/plugin.h"

namespace tessary {
// "write_file": a raw body written to a path the save dialog chose, as a whole or not at all.
std::unique_ptr<framework::Plugin> make_fs_plugin(std::shared_ptr<const ChosenPaths> chosen);
}  // namespace tessary
