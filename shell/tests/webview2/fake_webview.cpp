/*
 * Implements the out-of-line behaviour of the fakes. Calls are recorded into public vectors and
 * the shared EventLog, strings are handed out through CoTaskMemAlloc, and events are raised
 * through whatever handlers the host registered. Navigation and controller creation are deferred
 * with Runtime::post_main. Each queued task holds a ComPtr to its fake, so the object outlives the
 * call that queued it. FakeController::Close feeds FakeEnvironment::controller_closed, which only
 * queues BrowserProcessExited, so once the queue is pumped the log shows "controller closed" ahead
 * of "browser exited".
 */
#include "fake_webview.h"

#include <objbase.h>

#include "framework/runtime.h"
#include "platform/windows/wide_text.h"

namespace tessary::fakes {
namespace {

// Hands `text` out as a COM string that the caller frees with CoTaskMemFree. The copy includes the
// terminating null, so size + 1 characters are allocated and copied, e.g. 4 for L"abc".
HRESULT copy_out(const std::wstring& text, LPWSTR* value) {
  *value = static_cast<LPWSTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(wchar_t)));
  std::copy(text.c_str(), text.c_str() + text.size() + 1, *value);
  return S_OK;
}

// A null argument is recorded as an empty string instead of reaching the conversion as null.
std::string utf8(LPCWSTR text) { return platform::windows::to_utf8(text ? text : L""); }

}  // namespace

HRESULT FakeWebView::Navigate(LPCWSTR uri) {
  navigations.push_back(utf8(uri));
  log_->push_back("navigate");
  // The navigation's events are raised only when the queue runs, after Navigate has returned. The
  // lambda copies the URI because it must not point into the caller's buffer, and its ComPtr keeps
  // the view alive until then.
  framework::Runtime::post_main(
      [self = ComPtr<FakeWebView>(this), uri = std::wstring(uri ? uri : L"")] { self->start_navigation(uri, false); });
  return S_OK;
}

ComPtr<FakeNavigationArgs> FakeWebView::start_navigation(const std::wstring& uri, bool user) {
  auto args = make<FakeNavigationArgs>(uri, user);
  ++navigations_started;
  if (navigation_starting) navigation_starting->Invoke(this, args.Get());
  if (navigation_completed) {
    // Completion reports success exactly when no NavigationStarting handler set Cancel. With no
    // starting handler registered, cancel stays FALSE and the navigation succeeds.
    auto completed = make<FakeNavigationCompletedArgs>(args->cancel == FALSE);
    navigation_completed->Invoke(this, completed.Get());
  }
  return args;
}
HRESULT FakeWebView::PostWebMessageAsJson(LPCWSTR json) {
  posted.push_back(utf8(json));
  return S_OK;
}
HRESULT FakeWebView::ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler*) {
  scripts.push_back(utf8(script));
  return S_OK;
}
HRESULT FakeWebView::AddScriptToExecuteOnDocumentCreated(
    LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*) {
  document_scripts.push_back(utf8(script));
  return S_OK;
}
HRESULT FakeWebView::AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT) {
  filters.push_back(utf8(uri));
  return S_OK;
}

HRESULT FakeController::Close() {
  ++closed;
  window_shown_at_close = IsWindowVisible(environment_->parent) != FALSE;
  // This is logged before controller_closed runs, and that call only queues its entries, so
  // "controller closed" always precedes "window present"/"window gone" and "browser exited".
  log_->push_back("controller closed");
  environment_->controller_closed();
  return S_OK;
}

FakeEnvironment::FakeEnvironment(EventLog log) : log_(std::move(log)) {
  view = make<FakeWebView>(log_);
  controller = make<FakeController>(log_, view, this);
}

HRESULT FakeEnvironment::CreateCoreWebView2Controller(
    HWND window, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  parent = window;
  held_controller = handler;
  // With hold_controller, the handler stays in held_controller until the test calls
  // complete_controller() itself.
  if (!hold_controller) {
    framework::Runtime::post_main([self = ComPtr<FakeEnvironment>(this)] { self->complete_controller(); });
  }
  return S_OK;
}

void FakeEnvironment::complete_controller() {
  // Taking the handler out first makes completion happen at most once. A second call, or the
  // queued task after a manual completion, finds null and returns.
  const auto handler = std::exchange(held_controller, nullptr);
  if (!handler) return;
  log_->push_back("controller created");
  // A failing controller_result is passed through together with a null controller, as a failed
  // creation would look to the host.
  handler->Invoke(controller_result, SUCCEEDED(controller_result) ? controller.Get() : nullptr);
}

void FakeEnvironment::controller_closed() {
  // A lingering browser never raises BrowserProcessExited.
  if (browser_lingers) return;
  framework::Runtime::post_main([self = ComPtr<FakeEnvironment>(this)] {
    // The handler is checked when the task runs, not when it is queued, so a handler removed in
    // between gets no event.
    if (!self->browser_exited) return;
    // Whether the window the view lived in was still there when its browser process ended.
    if (self->parent) self->log_->push_back(IsWindow(self->parent) ? "window present" : "window gone");
    self->log_->push_back("browser exited");
    self->browser_exited->Invoke(self.Get(), nullptr);
  });
}

HRESULT FakeEnvironment::CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                                   ICoreWebView2WebResourceResponse** response) {
  auto made = make<FakeResponse>();
  made->status = status;
  made->reason = utf8(reason);
  made->headers = utf8(headers);
  if (content) {
    char buffer[4096];
    ULONG read = 0;
    while (SUCCEEDED(content->Read(buffer, sizeof buffer, &read)) && read > 0) made->body.append(buffer, read);
  }
  *response = made.Detach();
  return S_OK;
}

HRESULT FakeResourceRequest::get_Uri(LPWSTR* value) { return copy_out(uri_, value); }

FakeResourceArgs::FakeResourceArgs(const std::wstring& uri) {
  request_ = make<FakeResourceRequest>(uri);
  deferral = make<FakeDeferral>();
}

HRESULT FakeMessageArgs::get_Source(LPWSTR* value) { return copy_out(source_, value); }
HRESULT FakeMessageArgs::get_WebMessageAsJson(LPWSTR* value) { return copy_out(json_, value); }
HRESULT FakeNavigationArgs::get_Uri(LPWSTR* value) { return copy_out(uri_, value); }
HRESULT FakeNewWindowArgs::get_Uri(LPWSTR* value) { return copy_out(uri_, value); }
HRESULT FakeDownload::get_Uri(LPWSTR* value) { return copy_out(uri_, value); }
HRESULT FakeDownloadArgs::get_ResultFilePath(LPWSTR* value) { return copy_out(result_path, value); }

void FakeDownload::change(COREWEBVIEW2_DOWNLOAD_STATE to, COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON why) {
  state = to;
  reason = why;
  // The state is updated before StateChanged fires, so a handler calling get_State or
  // get_InterruptReason sees the new values.
  if (state_changed) state_changed->Invoke(this, nullptr);
}

}  // namespace tessary::fakes
