#pragma once
// The program's command line, kept at entry for the few places that need it (automation mode, and
// restarting the program after an update with the same arguments).
#include <string>
#include <vector>

namespace tessary {
void set_process_arguments(int argc, char** argv);
const std::vector<std::string>& process_arguments();  // argv[0] included
}  // namespace tessary
