#include "platform/process_launcher.h"

#include <windows.h>

#include "platform/windows/command_line.h"
#include "platform/windows/handle.h"  // system_message
#include "platform/windows/wide_text.h"

namespace tessary::platform {
namespace {

std::string start_failure(const std::string& program, DWORD code) {
  return "cannot start " + program + ": " + windows::system_message(code);
}

}  // namespace

Result<ProcessId> start_process(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<std::wstring> wide;
  wide.reserve(arguments.size());
  for (const auto& argument : arguments) wide.push_back(windows::to_wide(argument));
  auto started = windows::start_detached(windows::to_wide(program), wide);
  if (!started) return fail(start_failure(program, started.error()));
  return static_cast<ProcessId>(started.value());
}

// An installer started in passive mode waits for the files it replaces to be released, so starting it
// now and exiting at once hands over the same way the Linux side does after the exit.
Result<ProcessId> start_process_after_exit(const std::string& program, const std::vector<std::string>& arguments) {
  return start_process(program, arguments);
}

Result<std::string> running_program_path() {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return fail("cannot find the running program file: " + windows::system_message(GetLastError()));
    if (length < buffer.size()) return windows::to_utf8(std::wstring_view(buffer.data(), length));
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace tessary::platform
