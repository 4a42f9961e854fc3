#pragma once
// The user's folders the program writes to. Linux: the XDG folders; Windows: the known folders.
#include <optional>
#include <string>

namespace tessary::platform {

// Where the program keeps its local state (cookies, the web view's storage): the XDG data home, or
// FOLDERID_LocalAppData.
std::string local_data_folder();
// Where documents made for the user are kept (Word copies): the XDG data home, or FOLDERID_RoamingAppData.
std::string roaming_data_folder();
// The user's download folder, when the desktop names one.
std::optional<std::string> download_folder();

}  // namespace tessary::platform
