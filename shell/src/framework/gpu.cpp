/*
 * Scans the folder for any entry whose name starts with "renderD"; a missing or unreadable folder,
 * or an error partway through, yields false.
 */
#include "framework/gpu.h"

#include <system_error>

namespace tessary::framework {

bool has_gpu_render_node(const std::filesystem::path& dri_folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(dri_folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

}  // namespace tessary::framework
