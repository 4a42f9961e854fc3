#pragma once
#include <nlohmann/json.hpp>

namespace tessary {
// Arguments arrive as plain JSON; answers that must keep their declared member order use OrderedJson.
// Error records use Json, whose objects keep members sorted by name, as the page expects.
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;
}  // namespace tessary
