#pragma once
// WebView2Loader.dll, loaded at run time from the program's own folder only (never from the search
// path, where another copy could stand in for it), and its one entry point.
#include <windows.h>

#include <string>
#include <type_traits>

#include "base/owned.h"
#include "base/result.h"
#include "web_view_host.h"

namespace tessary::framework::win32 {

using Module = Owned<std::remove_pointer_t<HMODULE>, FreeLibrary>;

struct WebView2Loader {
  Module module;
  // Creates the environment over the installed runtime with `user_data_folder`.
  CreateEnvironment create_environment(std::wstring user_data_folder) const;

  using Entry = HRESULT(STDAPICALLTYPE*)(PCWSTR browser_folder, PCWSTR user_data_folder,
                                         ICoreWebView2EnvironmentOptions* options,
                                         ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done);
  Entry entry = nullptr;
};

// Fails with a text for the user when the file is missing or is not the loader.
Result<WebView2Loader> load_webview2_loader();

}  // namespace tessary::framework::win32
