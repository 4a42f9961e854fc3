#pragma once
// Small file helpers shared by the signing tools.
#include <string>

#include "base/bytes.h"
#include "base/result.h"

namespace tessary::signing {

Result<Bytes> read_file(const std::string& path);
// Creates `path` with `mode`; refuses to overwrite an existing file unless `replace`.
Status write_file(const std::string& path, const std::string& text, unsigned mode, bool replace);

}  // namespace tessary::signing
