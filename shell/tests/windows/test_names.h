#pragma once
// Names no other run uses: tests share the user's credential store and registry.
#include <windows.h>

#include <string>

namespace tessary::testing {

inline std::string unique_suffix() {
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter.QuadPart);
}

}  // namespace tessary::testing
