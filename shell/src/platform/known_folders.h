#pragma once
// The user's folders the program writes to. Linux: the XDG folders; Windows: the known folders.
#include <optional>
#include <string>

namespace tessary::platform {

// Where the program keeps its local state (cookies, the web view's storage): the XDG data home, or
// FOLDERID_LocalAppData.
std::string local_data_folder();
// Where the program keeps what it can rebuild (the web view's cache): the XDG cache home, or
// FOLDERID_LocalAppData.
std::string cache_folder();
// The user's own folder: the home folder, or FOLDERID_Profile.
std::string home_folder();
// Where documents made for the user are kept (Word copies): the XDG data home, or FOLDERID_RoamingAppData.
std::string roaming_data_folder();
// The user's download folder, when the desktop names one.
std::optional<std::string> download_folder();
// Where short-lived files go (an update's installer): TMPDIR or /tmp, or the user's TEMP folder.
std::string temporary_folder();
// The download folder, or "Downloads" in the user's own folder when the desktop names none.
std::string download_folder_or_default();

}  // namespace tessary::platform
