#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "framework/plugin.h"

namespace tessary {

struct UpdaterPluginOptions {
  // Plain http to this machine, for builds whose update address was overridden for tests.
  bool allow_loopback_http = false;
  std::string platform_key;  // empty: this build's "<system>-<architecture>"
  // The program file an install replaces; empty: the running program.
  std::string program_path;
  // The program's own command line (argv[0] included), given again to the installed program; empty:
  // the program file alone.
  std::vector<std::string> program_arguments;
  // How the installed program is started with the program's own arguments; empty: once this
  // process has ended.
  std::function<Status(const std::string& program, const std::vector<std::string>& arguments)> start_program;
};

// The updater as the build configured it; an installed update restarts with `program_arguments`.
std::unique_ptr<framework::Plugin> make_updater_plugin(std::vector<std::string> program_arguments);
std::unique_ptr<framework::Plugin> make_updater_plugin(UpdaterPluginOptions options);

}  // namespace tessary
