// Process failures: a page whose process exited is loaded again (PageRecovery decides when it keeps
// dying); a browser process that exited takes the view with it, so a new one is made over the same storage.
// A page that stops responding is not dead: a long script or a busy system, and the runtime says so
// again every few seconds until it responds. It keeps its state and is left to recover; should its
// process end, that is an exit like any other.
#include "framework/runtime.h"
#include "web_view_host.h"

namespace tessary::framework::win32 {

HRESULT WebViewHost::on_process_failed(ICoreWebView2ProcessFailedEventArgs* args) {
  COREWEBVIEW2_PROCESS_FAILED_KIND kind = COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED;
  if (!args || FAILED(args->get_ProcessFailedKind(&kind))) return S_OK;
  if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED) {
    Runtime::post_main([self = self_]() {
      if (WebViewHost* host = *self) host->recreate_view();
    });
    return S_OK;
  }
  // The runtime restarts its GPU and helper processes itself; a subframe's process is none of the page's.
  if (kind != COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED) return S_OK;
  // The page keeps drafts and layout in its storage, so loading it again loses nothing of note. A page
  // that keeps dying gets a message instead of an endless loop of reloads.
  release_page_state();
  if (recovery_.on_page_died(services_.now()) == PageRecovery::Action::ShowMessage) {
    if (!failure_shown_ && services_.show_repeated_failure) {
      failure_shown_ = true;
      services_.show_repeated_failure();
    }
    return S_OK;
  }
  load_app_page();
  return S_OK;
}

void WebViewHost::recreate_view() {
  if (closed_) return;
  close();
  ++page_;
  start(parent_, create_);
}

}  // namespace tessary::framework::win32
