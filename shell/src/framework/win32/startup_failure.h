#pragma once
// What the user is told when the view cannot be had: in Chinese, what is missing and what to do, with the
// system's code for support (the English reason goes to the start-up log). end_start shows it.
#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/startup_failure.h"

namespace tessary::framework::win32 {

// The log file the reason is appended to: <LocalAppData>\<identifier>\startup.log.
std::wstring startup_log_path(std::string_view identifier);

// CreateCoreWebView2EnvironmentWithOptions failed: the runtime is missing, or did not start.
StartFailure runtime_failure(std::string_view product_name, HRESULT result);
// The runtime started but refused the view.
StartFailure view_failure(std::string_view product_name, HRESULT result);
// WebView2Loader.dll beside the program is missing or is not the loader.
StartFailure loader_failure(std::string_view product_name, std::string detail, std::optional<std::uint32_t> code);

// The message box's text: the message, the code in hexadecimal and where the details were written.
std::wstring startup_failure_text(std::string_view product_name, std::string_view identifier,
                                  const StartFailure& failure);

}  // namespace tessary::framework::win32
