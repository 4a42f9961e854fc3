// Downloads the page starts itself (an object URL it made, such as the invitation share image) go into
// the user's Downloads folder under a plain name that is neither on disk nor taken by a running download;
// the page is told once where each went or that it did not. Every other download is cancelled.
#include <algorithm>

#include "com_callback.h"
#include "framework/app.h"
#include "framework/download_names.h"
#include "framework/runtime.h"
#include "platform/windows/wide_text.h"
#include "web_view_host.h"

namespace tessary::framework::win32 {

using Microsoft::WRL::ComPtr;
using platform::windows::to_utf8;
using platform::windows::to_wide;

namespace {

std::string windows_path(std::string path) {
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace

HRESULT WebViewHost::on_download_starting(ICoreWebView2DownloadStartingEventArgs* args) {
  if (!args) return S_OK;
  ComPtr<ICoreWebView2DownloadOperation> operation;
  if (FAILED(args->get_DownloadOperation(&operation)) || !operation) return args->put_Cancel(TRUE), S_OK;
  const auto uri = to_utf8(take_string([&](LPWSTR* out) { return operation->get_Uri(out); }));
  if (!is_app_blob_uri(uri, kAppOrigin)) return args->put_Cancel(TRUE), S_OK;

  const auto suggested = to_utf8(take_string([&](LPWSTR* out) { return args->get_ResultFilePath(out); }));
  const auto slash = suggested.find_last_of("\\/");
  const auto name = plain_download_name(slash == std::string::npos ? suggested : suggested.substr(slash + 1));
  // Files still being written are not on disk under their name yet, so running downloads' names count.
  const auto taken = [this](const std::string& path) {
    const auto candidate = windows_path(path);
    if (services_.path_exists && services_.path_exists(candidate)) return true;
    return std::any_of(downloads_.begin(), downloads_.end(),
                       [&](const auto& running) { return running.second->path == candidate; });
  };
  const auto path = windows_path(unused_download_path(services_.download_folder(), name, taken));
  args->put_ResultFilePath(to_wide(path).c_str());
  args->put_Handled(TRUE);  // no download bar: the page tells the user where the file went

  auto download = std::make_unique<PageDownload>();
  download->uri = uri;
  download->path = path;
  download->operation = operation;
  download->state_changed = register_event(operation, &ICoreWebView2DownloadOperation::add_StateChanged,
                                           &ICoreWebView2DownloadOperation::remove_StateChanged,
                                           callback<ICoreWebView2StateChangedEventHandler>(
                                               [self = self_](ICoreWebView2DownloadOperation* changed, IUnknown*) {
                                                 if (WebViewHost* host = *self) host->on_download_state(changed);
                                                 return S_OK;
                                               }));
  downloads_.emplace(operation.Get(), std::move(download));
  return S_OK;
}

void WebViewHost::on_download_state(ICoreWebView2DownloadOperation* operation) {
  COREWEBVIEW2_DOWNLOAD_STATE state = COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS;
  if (!operation || FAILED(operation->get_State(&state))) return;
  const auto found = downloads_.find(operation);
  if (found == downloads_.end()) return;
  if (state == COREWEBVIEW2_DOWNLOAD_STATE_COMPLETED) {
    return report_download(operation, {DownloadOutcome::Kind::saved, found->second->path, ""});
  }
  if (state == COREWEBVIEW2_DOWNLOAD_STATE_INTERRUPTED) {
    COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason = COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE;
    operation->get_InterruptReason(&reason);
    const bool cancelled = reason == COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED ||
                           reason == COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_USER_SHUTDOWN;
    report_download(operation,
                    {cancelled ? DownloadOutcome::Kind::cancelled : DownloadOutcome::Kind::failed, found->second->path,
                     cancelled ? "" : "the download stopped (reason " + std::to_string(reason) + ")"});
  }
}

void WebViewHost::report_download(ICoreWebView2DownloadOperation* operation, const DownloadOutcome& outcome) {
  const auto found = downloads_.find(operation);
  if (found == downloads_.end()) return;  // told once
  const auto script = download_report_script(found->second->uri, outcome);
  // The registration is removed after its handler returns: the map entry goes later, not from inside it.
  auto finished = std::move(found->second);
  downloads_.erase(found);
  execute_script(script);
  Runtime::post_main([finished = std::move(finished)]() mutable { finished.reset(); });
}

}  // namespace tessary::framework::win32
