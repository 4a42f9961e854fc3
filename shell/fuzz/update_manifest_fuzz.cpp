// The update manifest as a server answers it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "plugins/updater/update_manifest.h"

using namespace tessary::updater;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  // Each body is parsed twice, once with the loopback flag off and once with it on, so the parse
  // runs under both settings.
  for (bool loopback : {false, true}) {
    // Comparing the version with itself runs the version comparison on any version the parser
    // accepts.
    if (auto manifest = parse_update_manifest(body, {"linux-x86_64", loopback})) {
      (void)is_newer_version(manifest->version, manifest->version);
    }
  }
  return 0;
}
