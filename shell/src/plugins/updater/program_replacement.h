#pragma once
// Installing a new program file on Linux: the package is written into a private folder beside the
// running program and renamed over it in one step, so the program file is always either wholly old
// or wholly new. If the new program then cannot be started, the old file is put back.
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "base/result.h"

namespace tessary::updater {

using ProgramStarter = std::function<Status(const std::string& program)>;

Status replace_program_file(const std::string& target, std::span<const std::uint8_t> package,
                            const ProgramStarter& start);

}  // namespace tessary::updater
