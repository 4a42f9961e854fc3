#include "write_file_path.h"

#include <glib.h>

namespace tessary {

Result<std::string> decode_write_path(std::string_view header) {
  std::string path;
  path.reserve(header.size());
  for (std::size_t i = 0; i < header.size(); ++i) {
    if (header[i] != '%') {
      path += header[i];
      continue;
    }
    if (i + 2 >= header.size() || !g_ascii_isxdigit(header[i + 1]) || !g_ascii_isxdigit(header[i + 2])) {
      return fail("invalid percent-encoding in the path");
    }
    path += static_cast<char>(g_ascii_xdigit_value(header[i + 1]) * 16 + g_ascii_xdigit_value(header[i + 2]));
    i += 2;
  }
  if (path.find('\0') != std::string::npos) return fail("the path holds a NUL character");
  if (!g_path_is_absolute(path.c_str())) return fail("the path is not absolute");
  return path;
}

}  // namespace tessary
