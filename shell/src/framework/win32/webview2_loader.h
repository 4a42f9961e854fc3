#pragma once
// WebView2Loader.dll, loaded at run time from the program's own folder only (never from the search
// path, where another copy could stand in for it), and its one entry point.
#include <windows.h>

#include <string>
#include <string_view>
#include <type_traits>

#include "base/owned.h"
#include "base/result.h"
#include "framework/startup_failure.h"
#include "web_view_host.h"

namespace tessary::framework::win32 {

using Module = Owned<std::remove_pointer_t<HMODULE>, FreeLibrary>;

struct WebView2Loader {
  Module module;
  // Creates the environment over the installed runtime with `user_data_folder`; the function holds the
  // loader, so it stays loaded while anything can still start the runtime.
  CreateEnvironment create_environment(std::wstring user_data_folder) &&;

  using Entry = HRESULT(STDAPICALLTYPE*)(PCWSTR browser_folder, PCWSTR user_data_folder,
                                         ICoreWebView2EnvironmentOptions* options,
                                         ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done);
  Entry entry = nullptr;
};

// The folder the program was started from, with a trailing backslash.
std::wstring program_folder();

// Loads the loader from `folder` (with its trailing backslash) and nowhere else. Fails with what the user
// is told when the file is missing or is not the loader.
Result<WebView2Loader, StartFailure> load_webview2_loader(std::string_view product_name, const std::wstring& folder);

}  // namespace tessary::framework::win32
