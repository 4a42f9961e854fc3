#pragma once
// The system's "open" action on a file, with parameters for a program (Windows: how an update's installer
// is started; Linux replaces the program file instead and has no use for it).
#include <string>

#include "base/result.h"

namespace tessary::platform {

// Opens `file` (a program, a document or an address) without waiting for what it starts; `parameters` is
// the command-line text a program receives, empty for none.
Status open_with_system(const std::string& file, const std::string& parameters);

}  // namespace tessary::platform
