// The no-proxy list built from the values of NO_PROXY and no_proxy (split at the first NUL byte).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "lib/extend_no_proxy.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const auto split = input.find('\0');
  std::optional<std::string> upper = input.substr(0, split);
  std::optional<std::string> lower;
  if (split != std::string::npos) lower = input.substr(split + 1);
  (void)tessary::build_no_proxy_list(upper, lower);
  return 0;
}
