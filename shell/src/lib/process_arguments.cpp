/*
 * Keeps argv as strings in a function-local static vector, set once at entry and read by reference
 * afterwards.
 */
#include "process_arguments.h"

namespace tessary {
namespace {
std::vector<std::string>& stored() {
  static std::vector<std::string> arguments;
  return arguments;
}
}  // namespace

void set_process_arguments(int argc, char** argv) { stored().assign(argv, argv + argc); }
const std::vector<std::string>& process_arguments() { return stored(); }
}  // namespace tessary
