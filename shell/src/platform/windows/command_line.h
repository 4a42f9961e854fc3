#pragma once
// One Windows command line from an argument vector, quoted so that CommandLineToArgvW (and the C runtime)
// reads back exactly the same arguments; no shell ever sees it.
#include <string>
#include <vector>

#include "base/result.h"

namespace tessary::platform::windows {

std::wstring quote_argument(const std::wstring& argument);
std::wstring command_line(const std::vector<std::wstring>& arguments);

// Starts `program` with `arguments` (argv[0] included) on that command line, inheriting the standard
// streams, without waiting; answers the process id, or the system's error code.
Result<unsigned long, unsigned long> start_detached(const std::wstring& program,
                                                    const std::vector<std::wstring>& arguments);

}  // namespace tessary::platform::windows
