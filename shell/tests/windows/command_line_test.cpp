// Argument vectors survive the trip through one command line as Windows programs read it back.
#include <windows.h>
// shellapi.h needs windows.h first.
#include <gtest/gtest.h>
#include <shellapi.h>

#include "platform/windows/command_line.h"

namespace tessary::platform::windows {
namespace {

std::vector<std::wstring> read_back(const std::wstring& line) {
  int count = 0;
  // A program name first, so the rules for arguments (not for argv[0]) apply to all of ours.
  const std::wstring full = L"program.exe " + line;
  wchar_t** argv = CommandLineToArgvW(full.c_str(), &count);
  std::vector<std::wstring> arguments(argv + 1, argv + count);
  LocalFree(argv);
  return arguments;
}

TEST(CommandLine, ReadsBackExactlyTheArgumentsGiven) {
  const std::vector<std::vector<std::wstring>> cases = {
      {L"plain"},
      {L"C:\\Program Files\\Word\\WINWORD.EXE", L"C:\\Users\\me\\论文 v1.docx"},
      {L""},
      {L"say \"hi\""},
      {L"ends with backslash\\"},
      {L"C:\\path with space\\"},
      {L"a\\\\\"b", L"tab\there", L"\\\\server\\share"},
  };
  for (const auto& arguments : cases) {
    EXPECT_EQ(read_back(command_line(arguments)), arguments) << command_line(arguments).size();
  }
}

TEST(CommandLine, LeavesSimpleArgumentsUnquoted) {
  EXPECT_EQ(quote_argument(L"--passive"), L"--passive");
  EXPECT_EQ(quote_argument(L"two words"), L"\"two words\"");
}

}  // namespace
}  // namespace tessary::platform::windows
