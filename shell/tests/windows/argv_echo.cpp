// Started by the launch test: writes the arguments it received, as Windows programs parse their command line,
// one per line in UTF-8, to the file its first argument names.
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/windows/wide_text.h"

int main() {
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!arguments || count < 2) return 2;
  // Written beside and moved into place, so the test never reads half of it.
  const std::wstring target = arguments[1];
  const std::wstring part = target + L".part";
  {
    std::ofstream out(std::filesystem::path(part), std::ios::binary);
    for (int i = 2; i < count; ++i) out << tessary::platform::windows::to_utf8(arguments[i]) << '\n';
    if (!out) return 1;
  }
  LocalFree(arguments);
  return MoveFileExW(part.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
