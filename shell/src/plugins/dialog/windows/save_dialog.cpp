// The save dialog on Windows: the system's IFileSaveDialog, modal over window "main". Show() runs the
// dialog's own message loop, so the main thread keeps answering the page while the user chooses.
#include "plugins/dialog/save_dialog.h"

#include <windows.h>
// shobjidl.h and shlobj.h need windows.h first.
#include <shlobj.h>
#include <shobjidl.h>
#include <wrl/client.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/known_folders.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

namespace tessary {
namespace {

using Microsoft::WRL::ComPtr;

struct CoTaskText {
  void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

// COM for the calling thread, for as long as the dialog is open; the apartment the thread already has is
// kept (S_FALSE and RPC_E_CHANGED_MODE both leave it usable for the dialog).
class ComScope {
 public:
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT result_;
};

std::string failure_text(const char* step, HRESULT result) {
  return std::string("the save dialog could not be shown (") + step + ", " +
         platform::windows::system_message(static_cast<unsigned long>(result)) + ")";
}

// "*.docx;*.doc" for one filter; extensions that would change the pattern's meaning are left out.
std::wstring filter_spec(const SaveDialogFilter& filter) {
  std::wstring spec;
  for (const auto& extension : filter.extensions) {
    if (extension.empty() || extension.find_first_of(";*?") != std::string::npos) continue;
    if (!spec.empty()) spec += L';';
    spec += L"*." + platform::windows::to_wide(extension);
  }
  return spec;
}

}  // namespace

void show_save_dialog(const SaveDialogOptions& options, framework::NativeWindow parent,
                      std::unique_ptr<SaveAnswer> answer) {
  ComScope com;
  ComPtr<IFileSaveDialog> dialog;
  HRESULT result = CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog));
  if (FAILED(result)) return answer->failed(failure_text("create", result));
  FILEOPENDIALOGOPTIONS flags = 0;
  dialog->GetOptions(&flags);
  // Never replace an existing file unasked; only real files the plugin can write.
  dialog->SetOptions(flags | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOREADONLYRETURN);
  dialog->SetTitle(platform::windows::to_wide(options.title.value_or("保存文件")).c_str());
  if (options.suggested_name) dialog->SetFileName(platform::windows::to_wide(*options.suggested_name).c_str());

  const auto folder = platform::download_folder_or_default();
  ComPtr<IShellItem> folder_item;
  if (SUCCEEDED(SHCreateItemFromParsingName(platform::windows::to_wide(folder).c_str(), nullptr,
                                            IID_PPV_ARGS(&folder_item)))) {
    dialog->SetFolder(folder_item.Get());
  }

  std::vector<std::wstring> names;
  std::vector<std::wstring> specs;
  for (const auto& filter : options.filters) {
    auto spec = filter_spec(filter);
    if (spec.empty()) continue;
    names.push_back(platform::windows::to_wide(filter.name));
    specs.push_back(std::move(spec));
  }
  std::vector<COMDLG_FILTERSPEC> types;
  for (std::size_t i = 0; i < names.size(); ++i) types.push_back({names[i].c_str(), specs[i].c_str()});
  if (!types.empty()) {
    dialog->SetFileTypes(static_cast<UINT>(types.size()), types.data());
    dialog->SetFileTypeIndex(1);
    // A name typed without its extension gets the first filter's.
    const auto first = specs.front().substr(2, specs.front().find(L';') - 2);
    dialog->SetDefaultExtension(first.c_str());
  }

  result = dialog->Show(parent);
  if (result == HRESULT_FROM_WIN32(ERROR_CANCELLED)) return answer->cancelled();
  ComPtr<IShellItem> chosen;
  if (SUCCEEDED(result)) result = dialog->GetResult(&chosen);
  wchar_t* raw_path = nullptr;
  if (SUCCEEDED(result)) result = chosen->GetDisplayName(SIGDN_FILESYSPATH, &raw_path);
  const std::unique_ptr<wchar_t, CoTaskText> path(raw_path);
  if (FAILED(result) || !path) return answer->failed(failure_text("show", result));
  answer->chosen(platform::windows::to_utf8(path.get()));
}

}  // namespace tessary
