/*
 * Maps each folder kind onto GLib's user directories; local and roaming data both answer the same
 * user data folder.
 */
#include "platform/known_folders.h"

#include <glib.h>

namespace tessary::platform {

std::string local_data_folder() { return g_get_user_data_dir(); }

std::string roaming_data_folder() { return g_get_user_data_dir(); }

std::string cache_folder() { return g_get_user_cache_dir(); }

std::string home_folder() { return g_get_home_dir(); }

std::string temporary_folder() { return g_get_tmp_dir(); }

std::optional<std::string> download_folder() {
  const char* folder = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
  // GLib may answer null or an empty string when no download folder is set up; both count as none.
  if (!folder || !*folder) return std::nullopt;
  return std::string(folder);
}

// With no download folder, a home of /home/u gives /home/u/Downloads.
std::string download_folder_or_default() { return download_folder().value_or(home_folder() + "/Downloads"); }

}  // namespace tessary::platform
