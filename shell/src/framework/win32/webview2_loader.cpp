#include "webview2_loader.h"

#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

namespace tessary::framework::win32 {

CreateEnvironment WebView2Loader::create_environment(std::wstring user_data_folder) const {
  return
      [entry = entry, folder = std::move(user_data_folder)](
          ICoreWebView2EnvironmentOptions* options, ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) {
        return entry(nullptr, folder.c_str(), options, done);
      };
}

Result<WebView2Loader> load_webview2_loader() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return fail("cannot find the program's own folder");
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  path.resize(path.find_last_of(L'\\') + 1);
  path += L"WebView2Loader.dll";
  WebView2Loader loader;
  // A full path with LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR: the loader and anything it loads beside itself come
  // from the program's folder, the rest from System32, never from the current folder or PATH.
  loader.module.reset(
      LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (!loader.module) {
    return fail("cannot load " + platform::windows::to_utf8(path) + ": " +
                platform::windows::system_message(GetLastError()) + "; reinstall the program");
  }
  loader.entry = reinterpret_cast<WebView2Loader::Entry>(
      reinterpret_cast<void*>(GetProcAddress(loader.module.get(), "CreateCoreWebView2EnvironmentWithOptions")));
  if (!loader.entry) {
    return fail(platform::windows::to_utf8(path) + " is not the WebView2 loader; reinstall the program");
  }
  return loader;
}

}  // namespace tessary::framework::win32
