#pragma once
// The error record of the shell's own commands: {"code", "message"}, members sorted by name.
#include <string>

#include "base/json.h"

namespace tessary {

struct CommandError {
  std::string code;
  std::string message;

  Json to_json() const { return Json{{"code", code}, {"message", message}}; }
  bool operator==(const CommandError&) const = default;
};

}  // namespace tessary
