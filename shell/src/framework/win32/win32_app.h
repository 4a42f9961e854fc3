#pragma once
// The Windows host of App: window "main" (main_window.h) with its WebView2 view (web_view_host.h), the
// command router and the thread's message loop. What it asks of the system around it is given here, so
// its tests run it over fake WebView2 objects; create_platform_app gives the real ones.
#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "base/result.h"
#include "framework/app.h"
#include "framework/startup_failure.h"
#include "web_view_host.h"

namespace tessary::framework::win32 {

struct Win32AppSystem {
  // The runtime, for the user data folder given: by default WebView2Loader.dll from the program's folder.
  std::function<Result<CreateEnvironment, StartFailure>(const std::wstring& user_data_folder)> environment;
  // The page keeps dying: asks whether to load it again (true) or end the program (false).
  std::function<bool(HWND parent)> ask_reload;
  // The view cannot be had: by default the message box, the start-up log and status 101 (end_start).
  std::function<void(const StartFailure& failure)> start_failed;
  // How long the browser process gets to end (and write the page's storage) before the program exits
  // for an installer or the page's window.close(); the message loop runs meanwhile.
  std::chrono::milliseconds browser_exit_wait{5000};
};

// The system as the program meets it: the loader, a task dialog, end_start.
Win32AppSystem default_system(const ApplicationContext& context);

// Creates window "main" and starts its view; fails when the window or COM cannot be had, or the system's
// start_failed returned.
Result<std::unique_ptr<App>> create_win32_app(AppParts parts, Win32AppSystem system);

}  // namespace tessary::framework::win32
