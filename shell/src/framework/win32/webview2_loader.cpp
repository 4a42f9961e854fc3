/*
 * Loads WebView2Loader.dll from the program's folder by full path, finds its environment-creating
 * entry point and wraps both in a CreateEnvironment function. program_folder supplies the folder
 * with its trailing backslash. load_webview2_loader turns each failure into a StartFailure that
 * tells the user what went wrong. create_environment is called on an rvalue loader and moves the
 * module into a shared owner that the returned function captures, so the DLL stays loaded while
 * any copy of that function exists.
 */
#include "webview2_loader.h"

#include <memory>

#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"
#include "startup_failure.h"

namespace tessary::framework::win32 {

CreateEnvironment WebView2Loader::create_environment(std::wstring user_data_folder) && {
  return
      [module = std::make_shared<Module>(std::move(module)), entry = entry, folder = std::move(user_data_folder)](
          ICoreWebView2EnvironmentOptions* options, ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) {
        // The null first argument gives no browser folder. The folder string lives inside the
        // lambda, so its c_str stays valid for each call.
        return entry(nullptr, folder.c_str(), options, done);
      };
}

std::wstring program_folder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A length equal to the buffer size means the path was cut off, so the buffer doubles (260,
    // 520, 1040 and so on) and the call repeats. A zero length yields an empty folder, which
    // load_webview2_loader reports.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  // Keeps everything through the last backslash, so C:\App\tessary.exe becomes C:\App\.
  path.resize(path.find_last_of(L'\\') + 1);
  return path;
}

Result<WebView2Loader, StartFailure> load_webview2_loader(std::string_view product_name, const std::wstring& folder) {
  if (folder.empty()) return fail(loader_failure(product_name, "cannot find the program's own folder", std::nullopt));
  const auto path = folder + L"WebView2Loader.dll";
  WebView2Loader loader;
  // A full path with LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR: the loader and anything it loads beside itself come
  // from the program's folder, the rest from System32, never from the current folder or PATH.
  loader.module.reset(
      LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (!loader.module) {
    // The error is read at once, before building the message can overwrite it.
    const DWORD error = GetLastError();
    return fail(loader_failure(product_name,
                               "cannot load " + platform::windows::to_utf8(path) + ": " +
                                   platform::windows::system_message(error) + "; reinstall the program",
                               static_cast<std::uint32_t>(HRESULT_FROM_WIN32(error))));
  }
  // The cast goes through void* to turn the untyped procedure address into the typed Entry
  // pointer.
  loader.entry = reinterpret_cast<WebView2Loader::Entry>(
      reinterpret_cast<void*>(GetProcAddress(loader.module.get(), "CreateCoreWebView2EnvironmentWithOptions")));
  if (!loader.entry) {
    return fail(loader_failure(product_name,
                               platform::windows::to_utf8(path) + " is not the WebView2 loader; reinstall the program",
                               std::nullopt));
  }
  return loader;
}

}  // namespace tessary::framework::win32
