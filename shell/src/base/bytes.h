#pragma once
#include <cstdint>
#include <vector>

namespace tessary {
using Bytes = std::vector<std::uint8_t>;
}
