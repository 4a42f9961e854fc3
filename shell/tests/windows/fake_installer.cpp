// Stands in for an update's installer: writes the arguments it was started with, one per line, to the file
// the environment's TESSARY_INSTALLER_LOG names.
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <filesystem>
#include <fstream>

#include "platform/windows/wide_text.h"

int main() {
  wchar_t log[MAX_PATH * 4];
  if (!GetEnvironmentVariableW(L"TESSARY_INSTALLER_LOG", log, MAX_PATH * 4)) return 2;
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments) return 2;
  const std::wstring part = std::wstring(log) + L".part";
  {
    std::ofstream out(std::filesystem::path(part), std::ios::binary);
    for (int i = 1; i < count; ++i) out << tessary::platform::windows::to_utf8(arguments[i]) << '\n';
    if (!out) return 1;
  }
  LocalFree(arguments);
  return MoveFileExW(part.c_str(), log, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
