#pragma once
#include <memory>

#include "framework/plugin.h"
#include "plugins/fs/chosen_paths.h"

namespace tessary {
// "save": the desktop's save dialog over window "main". The path it answers becomes writable for the
// file-writing plugin, and no other.
std::unique_ptr<framework::Plugin> make_dialog_plugin(std::shared_ptr<ChosenPaths> chosen);
}  // namespace tessary
