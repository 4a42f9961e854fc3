#pragma once
#include <filesystem>

namespace tessary::framework {

// Whether `dri_folder` (normally /dev/dri) holds a render node ("renderD128", …): without one there
// is no GPU to render with and any GL is the software rasteriser.
bool has_gpu_render_node(const std::filesystem::path& dri_folder);

}  // namespace tessary::framework
