/*
 * Linux versions of the environment helpers, over getenv and setenv. A value that is not valid
 * UTF-8 reads as absent, and writing replaces any existing value.
 */
#include "platform/environment.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "base/utf8.h"

namespace tessary::platform {

std::optional<std::string> read_unicode_environment(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  if (!value || !is_valid_utf8(value)) return std::nullopt;
  return std::string(value);
}

Status write_environment(const std::string& name, const std::string& value) {
  if (::setenv(name.c_str(), value.c_str(), 1) != 0) return fail(std::string(std::strerror(errno)));
  return {};
}

}  // namespace tessary::platform
