#include "platform/system_open.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

namespace tessary::platform {

Status open_with_system(const std::string& file, const std::string& parameters) {
  const auto wide_file = windows::to_wide(file);
  const auto wide_parameters = windows::to_wide(parameters);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // No zone checks or error dialogs of the shell's own: the caller reports failures.
  info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
  info.lpVerb = L"open";
  info.lpFile = wide_file.c_str();
  info.lpParameters = parameters.empty() ? nullptr : wide_parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&info)) return fail(windows::system_message(GetLastError()));
  return {};
}

}  // namespace tessary::platform
