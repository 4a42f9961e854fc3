#pragma once
#include "framework/context.h"

namespace tessary {
// Assembles the compiled-in application context; only constant values, nothing read from disk.
framework::ApplicationContext build_generated_context();
}  // namespace tessary
