#pragma once
// Opens a web address with the desktop's default handler, without waiting for the program it starts.
#include <string>

#include "base/result.h"

namespace tessary::platform {
Status launch_default_for_uri(const std::string& uri);
}
