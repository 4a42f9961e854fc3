#include "write_file_path.h"

#include <filesystem>
#include <optional>

namespace tessary {
namespace {

std::optional<int> hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

// A share (\\server\share\…), which the library's path type does not count as absolute on Windows.
bool is_share_path(std::string_view path) {
#ifdef _WIN32
  return path.size() > 2 && path.starts_with("\\\\") && path[2] != '\\' && path[2] != '?';
#else
  (void)path;
  return false;
#endif
}

}  // namespace

Result<std::string> decode_write_path(std::string_view header) {
  std::string path;
  path.reserve(header.size());
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] != '%') {
      path += header[i];
      continue;
    }
    const auto high = i + 2 < header.size() ? hex_value(header[i + 1]) : std::nullopt;
    const auto low = i + 2 < header.size() ? hex_value(header[i + 2]) : std::nullopt;
    if (!high || !low) return fail("invalid percent-encoding in the path");
    path += static_cast<char>(*high * 16 + *low);
    i += 2;
  }
  if (path.find('\0') != std::string::npos) return fail("the path holds a NUL character");
  // The form alone decides (a drive or share on Windows, a leading slash here); the path is UTF-8.
  if (!std::filesystem::path(std::u8string(path.begin(), path.end())).is_absolute() && !is_share_path(path)) {
    return fail("the path is not absolute");
  }
  return path;
}

}  // namespace tessary
