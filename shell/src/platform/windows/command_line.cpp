/*
 * Turns an argument vector into one Windows command line and starts a program on it without
 * waiting. quote_argument escapes each argument, command_line joins them with spaces, and
 * start_detached passes that line to CreateProcessW.
 */
#include "platform/windows/command_line.h"

#include <windows.h>

#include "platform/windows/handle.h"

namespace tessary::platform::windows {

std::wstring quote_argument(const std::wstring& argument) {
  // An argument with no space, tab, newline, vertical tab or quote passes unchanged; an empty one
  // still gets quotes, or it would disappear from the line.
  if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  // Each pass counts a run of backslashes, then writes them out according to the character that
  // ends the run.
  for (auto it = argument.begin();; ++it) {
    std::size_t backslashes = 0;
    while (it != argument.end() && *it == L'\\') {
      ++it;
      ++backslashes;
    }
    if (it == argument.end()) {
      // Backslashes before the closing quote are doubled, so they stay backslashes.
      quoted.append(backslashes * 2, L'\\');
      break;
    }
    if (*it == L'"') {
      // Before a quote, each backslash is doubled and one more escapes the quote, so a"b becomes
      // "a\"b".
      quoted.append(backslashes * 2 + 1, L'\\');
      quoted.push_back(L'"');
    } else {
      // Backslashes that are not followed by a quote are read literally and are copied as they
      // are.
      quoted.append(backslashes, L'\\');
      quoted.push_back(*it);
    }
  }
  quoted.push_back(L'"');
  return quoted;
}

std::wstring command_line(const std::vector<std::wstring>& arguments) {
  std::wstring line;
  for (const auto& argument : arguments) {
    if (!line.empty()) line.push_back(L' ');
    line += quote_argument(argument);
  }
  return line;
}

Result<unsigned long, unsigned long> start_detached(const std::wstring& program,
                                                    const std::vector<std::wstring>& arguments) {
  auto line = command_line(arguments);  // CreateProcessW may write into it
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The program path is passed separately, so the first argument on the line does not choose the
  // file that runs.
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return fail(static_cast<unsigned long>(GetLastError()));
  }
  // The handles go to Handle owners, and only the process id is answered.
  Handle thread(process.hThread), owned(process.hProcess);  // not waited for
  return static_cast<unsigned long>(process.dwProcessId);
}

}  // namespace tessary::platform::windows
