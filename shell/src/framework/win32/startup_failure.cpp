/*
 * Builds StartFailure values for the three ways the view can fail to start: the runtime, the view
 * or the loader. Each holds an English detail for the log, an optional system code and a message
 * for the user. end_start appends the detail, with a UTC timestamp, to startup.log under the
 * identifier's folder, echoes it to stderr, shows a message box built by startup_failure_text and
 * ends the process with kStartupFailureStatus. The log and the message box both use the path from
 * startup_log_path, so the user is pointed at the file that was written.
 */
#include "startup_failure.h"

#include <cstdio>

#include "platform/known_folders.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

namespace tessary::framework::win32 {

using platform::windows::to_wide;

namespace {

std::string hex_code(std::uint32_t code) {
  char text[16];
  // The code is printed as eight uppercase hex digits: 255 becomes "0x000000FF".
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(code));
  return text;
}

void append_to_log(std::string_view identifier, const StartFailure& failure) {
  const auto folder = to_wide(platform::local_data_folder() + "\\" + std::string(identifier));
  // The folder is created first so that CreateFileW can create the file inside it. If the folder
  // already exists, the failed call is ignored.
  CreateDirectoryW(folder.c_str(), nullptr);
  SYSTEMTIME now{};
  GetSystemTime(&now);
  char stamp[32];
  // GetSystemTime gives UTC, hence the trailing Z.
  std::snprintf(stamp, sizeof stamp, "%04u-%02u-%02uT%02u:%02u:%02uZ ", now.wYear, now.wMonth, now.wDay, now.wHour,
                now.wMinute, now.wSecond);
  std::string line = stamp + failure.detail;
  if (failure.code) line += " (" + hex_code(*failure.code) + ")";
  line += "\r\n";
  // OPEN_ALWAYS creates the file if it is absent, and FILE_APPEND_DATA makes every write land at
  // its end.
  platform::windows::Handle log(CreateFileW(startup_log_path(identifier).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ,
                                            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  // The log is best effort: if it cannot be opened, the message box still follows.
  if (log.get() == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(log.get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

}  // namespace

std::wstring startup_log_path(std::string_view identifier) {
  return to_wide(platform::local_data_folder() + "\\" + std::string(identifier) + "\\startup.log");
}

StartFailure runtime_failure(std::string_view product_name, HRESULT result) {
  const std::string name(product_name);
  const auto code = static_cast<std::uint32_t>(result);
  StartFailure failure;
  failure.code = code;
  failure.detail = "the WebView2 Runtime could not be started: " + platform::windows::system_message(code);
  // Only these two codes count as the runtime not being installed. Any other code gets the message
  // that the runtime could not start.
  if (result == HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND) || result == HRESULT_FROM_WIN32(ERROR_PRODUCT_UNINSTALLED)) {
    failure.message = name +
                      " 需要 Microsoft Edge WebView2 Runtime 才能显示窗口，但这台电脑上没有安装。请从 Microsoft "
                      "官网下载并安装 WebView2 Runtime，然后重新打开 " +
                      name + "。";
  } else {
    failure.message = "Microsoft Edge WebView2 Runtime 无法启动，" + name +
                      " 因此无法显示窗口。请重新打开程序；如果问题仍然存在，请重新安装 WebView2 Runtime。";
  }
  return failure;
}

StartFailure view_failure(std::string_view product_name, HRESULT result) {
  const std::string name(product_name);
  const auto code = static_cast<std::uint32_t>(result);
  StartFailure failure;
  failure.code = code;
  failure.detail = "the WebView2 view could not be created: " + platform::windows::system_message(code);
  failure.message = "Microsoft Edge WebView2 Runtime 无法创建 " + name +
                    " 的窗口内容。请重新打开程序；如果问题仍然存在，请重新安装 WebView2 Runtime。";
  return failure;
}

StartFailure loader_failure(std::string_view product_name, std::string detail, std::optional<std::uint32_t> code) {
  const std::string name(product_name);
  StartFailure failure;
  failure.code = code;
  failure.detail = std::move(detail);
  failure.message = name + " 的程序文件 WebView2Loader.dll 缺失或已损坏。请重新安装 " + name + "。";
  return failure;
}

std::wstring startup_failure_text(std::string_view product_name, std::string_view identifier,
                                  const StartFailure& failure) {
  const std::string name(product_name);
  // An empty message falls back to a generic one that asks the user to contact support with the
  // log file.
  std::string text = failure.message.empty()
                         ? name + " 无法启动。请重新打开程序；如果问题仍然存在，请联系客服并提供下面的日志文件。"
                         : failure.message;
  text += "\n\n";
  if (failure.code) text += "错误代码：" + hex_code(*failure.code) + "\n";
  // The text is converted from UTF-8 before the wide log path is appended.
  return to_wide(text) + L"详细信息：" + startup_log_path(identifier);
}

}  // namespace tessary::framework::win32

namespace tessary::framework {

void end_start(std::string_view product_name, std::string_view identifier, const StartFailure& failure) {
  win32::append_to_log(identifier, failure);
  std::fprintf(stderr, "%s\n", failure.detail.c_str());  // started from a console: seen there too
  std::fflush(stderr);
  MessageBoxW(nullptr, win32::startup_failure_text(product_name, identifier, failure).c_str(),
              platform::windows::to_wide(product_name).c_str(), MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
  // ExitProcess does not return.
  ExitProcess(kStartupFailureStatus);
}

}  // namespace tessary::framework
