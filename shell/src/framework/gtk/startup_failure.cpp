// A program started from a desktop session or a terminal: the reason goes to standard error.
#include "framework/startup_failure.h"

#include <cstdio>
#include <cstdlib>

namespace tessary::framework {

void end_start(std::string_view /*product_name*/, std::string_view /*identifier*/, const StartFailure& failure) {
  std::fprintf(stderr, "%s\n", failure.detail.c_str());
  std::fflush(stderr);
  std::_Exit(kStartupFailureStatus);
}

}  // namespace tessary::framework
