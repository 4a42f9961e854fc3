#include "platform/known_folders.h"

#include <glib.h>

namespace tessary::platform {

std::string local_data_folder() { return g_get_user_data_dir(); }

std::string roaming_data_folder() { return g_get_user_data_dir(); }

std::optional<std::string> download_folder() {
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  if (!folder || !*folder) return std::nullopt;
  return std::string(folder);
}

}  // namespace tessary::platform
