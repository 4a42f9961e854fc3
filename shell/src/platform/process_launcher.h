#pragma once
// Starting another program: always with an argument vector, never through a shell.
#include <string>
#include <vector>

#include "base/result.h"

namespace tessary::platform {

using ProcessId = long;

// Starts `program` now; `arguments` is its whole argument vector (argv[0] included). The caller does
// not wait for it.
Result<ProcessId> start_process(const std::string& program, const std::vector<std::string>& arguments);

// Starts `program` once this process has ended, so that everything this process writes on its way
// out (the page's storage among it) is on disk before the new program reads it.
Result<ProcessId> start_process_after_exit(const std::string& program, const std::vector<std::string>& arguments);

// The program file this process runs from.
Result<std::string> running_program_path();

}  // namespace tessary::platform
