/*
 * Looks up the user's standard folders through the shell's known-folder lookup and returns them as
 * UTF-8. Most accessors turn a failed lookup into an empty string. download_folder keeps the
 * failure as an empty optional, so the caller picks its own fallback. The temporary folder comes
 * from GetTempPathW instead and falls back to the home folder.
 */
#include "platform/known_folders.h"

#include <windows.h>
// shlobj.h and knownfolders.h need windows.h first.
#include <knownfolders.h>
#include <shlobj.h>

#include "base/owned.h"
#include "platform/windows/wide_text.h"

namespace tessary::platform {
namespace {

std::optional<std::string> known_folder(REFKNOWNFOLDERID id) {
  wchar_t* path = nullptr;
  const HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &path);
  // Wrapped before the result is checked, so CoTaskMemFree gets the buffer on every way out.
  const Owned<wchar_t, CoTaskMemFree> owned(path);
  if (FAILED(result) || !path) return std::nullopt;
  return windows::to_utf8(path);
}

}  // namespace

std::string local_data_folder() { return known_folder(FOLDERID_LocalAppData).value_or(""); }

std::string roaming_data_folder() { return known_folder(FOLDERID_RoamingAppData).value_or(""); }

std::string cache_folder() { return known_folder(FOLDERID_LocalAppData).value_or(""); }

std::string home_folder() { return known_folder(FOLDERID_Profile).value_or(""); }

std::optional<std::string> download_folder() { return known_folder(FOLDERID_Downloads); }

std::string temporary_folder() {
  wchar_t path[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, path);
  // A length above MAX_PATH is the size the call needed, so the buffer held nothing usable.
  if (length == 0 || length > MAX_PATH) return home_folder();
  std::wstring folder(path, length);
  // For example "C:\Temp\" becomes "C:\Temp", while a three-unit root such as "C:\" is left whole.
  if (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();  // "C:\\" keeps its separator
  return windows::to_utf8(folder);
}

std::string download_folder_or_default() { return download_folder().value_or(home_folder() + "\\Downloads"); }

}  // namespace tessary::platform
