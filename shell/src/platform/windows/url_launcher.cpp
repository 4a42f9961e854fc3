#include "platform/url_launcher.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

namespace tessary::platform {

Status launch_default_for_uri(const std::string& uri) {
  const auto wide = windows::to_wide(uri);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // No zone checks or error dialogs of the shell's own: the caller reports failures.
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = wide.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return fail(windows::system_message(GetLastError()));
  return {};
}

}  // namespace tessary::platform
