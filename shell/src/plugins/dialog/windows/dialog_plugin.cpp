// The save dialog on Windows: the system's IFileSaveDialog, modal over window "main". Show() runs the
// dialog's own message loop, so the main thread keeps answering the page while the user chooses.
#include "plugins/dialog/dialog_plugin.h"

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
#include "plugins/dialog/save_dialog_options.h"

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

class Plugin final : public framework::Plugin {
 public:
  explicit Plugin(std::shared_ptr<ChosenPaths> chosen) : chosen_(std::move(chosen)) {}

  std::string_view name() const override { return "dialog"; }

  bool invoke(std::string_view command, framework::InvokeRequest& request, framework::Responder& responder,
              framework::AppHandle& app) override {
    if (command != "save") return false;
    auto options = read_save_dialog_options(request);
    if (!options) {
      responder.reject_text(options.error());
      return true;
    }
    ComScope com;
    ComPtr<IFileSaveDialog> dialog;
    HRESULT result = CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog));
    if (FAILED(result)) {
      responder.reject_text(failure_text("create", result));
      return true;
    }
    FILEOPENDIALOGOPTIONS flags = 0;
    dialog->GetOptions(&flags);
    // Never replace an existing file unasked; only real files the plugin can write.
    dialog->SetOptions(flags | FOS_OVERWRITEPROMPT | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOREADONLYRETURN);
    dialog->SetTitle(platform::windows::to_wide(options->title.value_or("保存文件")).c_str());
    if (options->suggested_name) dialog->SetFileName(platform::windows::to_wide(*options->suggested_name).c_str());

    const auto folder = platform::download_folder_or_default();
    ComPtr<IShellItem> folder_item;
    if (SUCCEEDED(SHCreateItemFromParsingName(platform::windows::to_wide(folder).c_str(), nullptr,
                                              IID_PPV_ARGS(&folder_item)))) {
      dialog->SetFolder(folder_item.Get());
    }

    std::vector<std::wstring> names;
    std::vector<std::wstring> specs;
    for (const auto& filter : options->filters) {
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

    result = dialog->Show(app.main_window());
    if (result == HRESULT_FROM_WIN32(ERROR_CANCELLED)) {
      responder.resolve_null();
      return true;
    }
    ComPtr<IShellItem> chosen;
    if (SUCCEEDED(result)) result = dialog->GetResult(&chosen);
    wchar_t* raw_path = nullptr;
    if (SUCCEEDED(result)) result = chosen->GetDisplayName(SIGDN_FILESYSPATH, &raw_path);
    const std::unique_ptr<wchar_t, CoTaskText> path_text(raw_path);
    if (FAILED(result) || !path_text) {
      responder.reject_text(failure_text("show", result));
      return true;
    }
    const auto path = platform::windows::to_utf8(path_text.get());
    chosen_->allow(path);
    responder.resolve(OrderedJson(path));
    return true;
  }

 private:
  std::shared_ptr<ChosenPaths> chosen_;
};

}  // namespace

std::unique_ptr<framework::Plugin> make_dialog_plugin(std::shared_ptr<ChosenPaths> chosen) {
  return std::make_unique<Plugin>(std::move(chosen));
}

}  // namespace tessary
