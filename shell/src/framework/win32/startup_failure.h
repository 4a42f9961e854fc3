#pragma once
// The program cannot start its window (no WebView2 Runtime, no loader): a GUI program has no console,
// so the reason goes to a message box and to "<LocalAppData>\<identifier>\startup.log", and the program
// ends with status 101.
#include <string>

namespace tessary::framework::win32 {

inline constexpr int kStartupFailureStatus = 101;

// The log file the reason is appended to.
std::wstring startup_log_path(const std::string& identifier);

[[noreturn]] void end_start(const std::string& product_name, const std::string& identifier, const std::string& reason);

}  // namespace tessary::framework::win32
