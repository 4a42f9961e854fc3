#pragma once
// The process environment as Unicode text. Linux keeps it as bytes (UTF-8 expected), Windows as UTF-16
// with names that ignore case.
#include <optional>
#include <string>

#include "base/result.h"

namespace tessary::platform {

// The variable's value as UTF-8; nullopt when it is absent or not valid Unicode.
std::optional<std::string> read_unicode_environment(const std::string& name);

// Sets the variable for this process and the processes it starts; fails with the system's error text.
Status write_environment(const std::string& name, const std::string& value);

}  // namespace tessary::platform
