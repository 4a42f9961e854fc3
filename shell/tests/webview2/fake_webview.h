/*
 * FakeEnvironment is the root object: its constructor builds one FakeWebView and one
 * FakeController around that view, and all three share one EventLog. The controller returns that
 * same view from get_CoreWebView2. Public fields are the state a test reads or sets directly:
 * recorded strings and counters, the registered handlers, and switches such as hold_controller,
 * controller_result and browser_lingers. A test builds event-argument objects with make<T>() and
 * invokes the stored handlers with them, then checks the public fields that the host's put_ calls
 * filled in.
 */
#pragma once
// Fake WebView2 objects for the host's tests: each implements the interface the host uses (the rest
// answers E_NOTIMPL, from the generated stubs), records what the host did to it, and lets a test raise
// the events the runtime would. Like the runtime they are asynchronous: creations complete, and a
// navigation's events are raised, from the UI thread's queue after the call has returned.
#include <wrl/client.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "webview2_stubs.h"

namespace tessary::fakes {

using Microsoft::WRL::ComPtr;

// Declared ahead because start_navigation returns it before its class is defined.
class FakeNavigationArgs;

// What the host did, in order, across every fake of one test (for the shutdown order).
using EventLog = std::shared_ptr<std::vector<std::string>>;

// Records each setting the host writes. Every field starts TRUE, so a test can see which ones the
// host turned off; the zoom setting is accepted but not recorded.
class FakeSettings final : public ICoreWebView2SettingsStub {
 public:
  HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL value) override { return dev_tools = value, S_OK; }
  HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL value) override { return status_bar = value, S_OK; }
  HRESULT STDMETHODCALLTYPE put_IsWebMessageEnabled(BOOL value) override { return web_messages = value, S_OK; }
  HRESULT STDMETHODCALLTYPE put_AreHostObjectsAllowed(BOOL value) override { return host_objects = value, S_OK; }
  HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL) override { return S_OK; }
  BOOL dev_tools = TRUE, status_bar = TRUE, web_messages = TRUE, host_objects = TRUE;
};

class FakeWebView final : public ICoreWebView2_4Stub {
 public:
  // Assigning through GetAddressOf adopts the new object's first reference without an AddRef, so
  // `settings` holds exactly one.
  explicit FakeWebView(EventLog log) : log_(std::move(log)) { *settings.GetAddressOf() = new FakeSettings(); }

  // CopyTo adds a reference on the caller's behalf, and the caller releases it.
  HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** value) override { return settings.CopyTo(value); }
  HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) override;
  HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) override;
  HRESULT STDMETHODCALLTYPE ExecuteScript(LPCWSTR script, ICoreWebView2ExecuteScriptCompletedHandler*) override;
  HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script, ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler*) override;
  HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT) override;
  // Always answers the same fixed id.
  HRESULT STDMETHODCALLTYPE get_BrowserProcessId(UINT32* value) override { return *value = 4242, S_OK; }
  // Raises NavigationStarting for `uri` as the runtime does for Navigate (and for the page's own
  // navigations), then NavigationCompleted unless a handler cancelled it; answers the arguments.
  ComPtr<FakeNavigationArgs> start_navigation(const std::wstring& uri, bool user);

// Generates add_/remove_ for one event. Only the latest handler per event is kept, so a second add
// replaces the first. Tokens come from one counter shared by all events and start at 1. remove_
// ignores which token it is given and counts every call in `removed`.
#define TESSARY_FAKE_EVENT(Name, Handler, field)                                                   \
  HRESULT STDMETHODCALLTYPE add_##Name(Handler* handler, EventRegistrationToken* token) override { \
    field = handler;                                                                               \
    token->value = ++tokens_;                                                                      \
    return S_OK;                                                                                   \
  }                                                                                                \
  HRESULT STDMETHODCALLTYPE remove_##Name(EventRegistrationToken) override {                       \
    field.Reset();                                                                                 \
    ++removed;                                                                                     \
    return S_OK;                                                                                   \
  }
  TESSARY_FAKE_EVENT(WebResourceRequested, ICoreWebView2WebResourceRequestedEventHandler, resource_requested)
  TESSARY_FAKE_EVENT(WebMessageReceived, ICoreWebView2WebMessageReceivedEventHandler, message_received)
  TESSARY_FAKE_EVENT(NavigationStarting, ICoreWebView2NavigationStartingEventHandler, navigation_starting)
  TESSARY_FAKE_EVENT(FrameNavigationStarting, ICoreWebView2NavigationStartingEventHandler, frame_navigation_starting)
  TESSARY_FAKE_EVENT(NavigationCompleted, ICoreWebView2NavigationCompletedEventHandler, navigation_completed)
  TESSARY_FAKE_EVENT(NewWindowRequested, ICoreWebView2NewWindowRequestedEventHandler, new_window_requested)
  TESSARY_FAKE_EVENT(ProcessFailed, ICoreWebView2ProcessFailedEventHandler, process_failed)
  TESSARY_FAKE_EVENT(WindowCloseRequested, ICoreWebView2WindowCloseRequestedEventHandler, close_requested)
  TESSARY_FAKE_EVENT(DownloadStarting, ICoreWebView2DownloadStartingEventHandler, download_starting)
#undef TESSARY_FAKE_EVENT

  ComPtr<FakeSettings> settings;
  // Arguments of each call in call order, converted to UTF-8, with null strings recorded as empty.
  std::vector<std::string> navigations, posted, scripts, document_scripts, filters;
  ComPtr<ICoreWebView2WebResourceRequestedEventHandler> resource_requested;
  ComPtr<ICoreWebView2WebMessageReceivedEventHandler> message_received;
  ComPtr<ICoreWebView2NavigationStartingEventHandler> navigation_starting;
  ComPtr<ICoreWebView2NavigationStartingEventHandler> frame_navigation_starting;
  ComPtr<ICoreWebView2NavigationCompletedEventHandler> navigation_completed;
  ComPtr<ICoreWebView2NewWindowRequestedEventHandler> new_window_requested;
  ComPtr<ICoreWebView2ProcessFailedEventHandler> process_failed;
  ComPtr<ICoreWebView2WindowCloseRequestedEventHandler> close_requested;
  ComPtr<ICoreWebView2DownloadStartingEventHandler> download_starting;
  // Counts removals across all events of this view, whatever token was passed.
  int removed = 0;
  int navigations_started = 0;  // NavigationStarting raised (for Navigate and for the page's own)

 private:
  EventLog log_;
  // The last token issued. It is shared by every event, so each add gets a distinct value.
  std::int64_t tokens_ = 0;
};

class FakeEnvironment;

// Owned by FakeEnvironment and referencing the same view the environment exposes. Close also
// reports to the environment.
class FakeController final : public ICoreWebView2ControllerStub {
 public:
  FakeController(EventLog log, ComPtr<FakeWebView> view, FakeEnvironment* environment)
      : log_(std::move(log)), view_(std::move(view)), environment_(environment) {}
  HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** value) override { return view_.CopyTo(value); }
  // Keeps the last bounds the host set; the rectangle starts zeroed.
  HRESULT STDMETHODCALLTYPE put_Bounds(RECT value) override { return bounds = value, S_OK; }
  HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL value) override { return visible = value, S_OK; }
  HRESULT STDMETHODCALLTYPE MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON) override { return ++focused, S_OK; }
  HRESULT STDMETHODCALLTYPE NotifyParentWindowPositionChanged() override { return ++moved, S_OK; }
  HRESULT STDMETHODCALLTYPE Close() override;
  RECT bounds{};
  BOOL visible = FALSE;
  // Call counts for focus moves, parent moves and closes.
  int focused = 0, moved = 0, closed = 0;
  // Whether its parent window was still shown when it was closed (DestroyWindow first hides a window).
  bool window_shown_at_close = false;

 private:
  EventLog log_;
  ComPtr<FakeWebView> view_;
  // A raw pointer here avoids a reference cycle, since the environment's `controller` field
  // already holds this object.
  FakeEnvironment* environment_;  // owns this controller
};

// Filled by CreateWebResourceResponse: status as given, reason and headers in UTF-8, and the
// stream's bytes unchanged in body.
class FakeResponse final : public ICoreWebView2WebResourceResponseStub {
 public:
  int status = 0;
  std::string reason, headers, body;
};

class FakeEnvironment final : public ICoreWebView2Environment5Stub {
 public:
  explicit FakeEnvironment(EventLog log);
  // Completes later, from the UI thread's queue.
  HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) override;
  HRESULT STDMETHODCALLTYPE CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                                                      ICoreWebView2WebResourceResponse** response) override;
  // Keeps one handler and always answers token 1; a second add replaces the first.
  HRESULT STDMETHODCALLTYPE add_BrowserProcessExited(ICoreWebView2BrowserProcessExitedEventHandler* handler,
                                                     EventRegistrationToken* token) override {
    browser_exited = handler;
    token->value = 1;
    return S_OK;
  }
  // Any token removes the handler.
  HRESULT STDMETHODCALLTYPE remove_BrowserProcessExited(EventRegistrationToken) override {
    browser_exited.Reset();
    return S_OK;
  }
  // The controller closed: the browser process ends later, unless `browser_lingers` (another program
  // shares it, or it hangs), and then raises BrowserProcessExited.
  void controller_closed();

  // With `hold_controller`, a creation waits for complete_controller() instead of the queue.
  void complete_controller();

  ComPtr<FakeWebView> view;
  ComPtr<FakeController> controller;
  // Null until CreateCoreWebView2Controller runs; while null, controller_closed logs no window
  // entry.
  HWND parent = nullptr;  // the window the controller was asked for
  // Set it to a failure so the next creation reports that failure with a null controller.
  HRESULT controller_result = S_OK;
  bool hold_controller = false;
  // The creation handler not yet invoked; it is null again once complete_controller has run.
  ComPtr<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler> held_controller;
  bool browser_lingers = false;
  // The host's BrowserProcessExited handler, invoked with null arguments.
  ComPtr<ICoreWebView2BrowserProcessExitedEventHandler> browser_exited;

 private:
  EventLog log_;
};

class FakeDeferral final : public ICoreWebView2DeferralStub {
 public:
  // Counts calls, so a test can see whether the host finished a deferred response.
  HRESULT STDMETHODCALLTYPE Complete() override { return ++completed, S_OK; }
  int completed = 0;
};

class FakeResourceRequest final : public ICoreWebView2WebResourceRequestStub {
 public:
  explicit FakeResourceRequest(std::wstring uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override;

 private:
  std::wstring uri_;
};

// A test builds this from a URI, raises resource_requested with it, then reads responses, response
// and deferral->completed.
class FakeResourceArgs final : public ICoreWebView2WebResourceRequestedEventArgsStub {
 public:
  explicit FakeResourceArgs(const std::wstring& uri);
  HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** value) override {
    return request_.CopyTo(value);
  }
  HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* value) override {
    ++responses;
    // This requires the response to come from FakeEnvironment::CreateWebResourceResponse, since it
    // is read back as a FakeResponse.
    response = static_cast<FakeResponse*>(value);
    return S_OK;
  }
  // Every call returns the same deferral, so `completed` counts across all of them.
  HRESULT STDMETHODCALLTYPE GetDeferral(ICoreWebView2Deferral** value) override { return deferral.CopyTo(value); }
  ComPtr<FakeResponse> response;
  ComPtr<FakeDeferral> deferral;
  int responses = 0;

 private:
  ComPtr<FakeResourceRequest> request_;
};

class FakeMessageArgs final : public ICoreWebView2WebMessageReceivedEventArgsStub {
 public:
  FakeMessageArgs(std::wstring source, std::wstring json) : source_(std::move(source)), json_(std::move(json)) {}
  HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* value) override;

 private:
  std::wstring source_, json_;
};

class FakeNavigationArgs final : public ICoreWebView2NavigationStartingEventArgsStub {
 public:
  FakeNavigationArgs(std::wstring uri, bool user) : uri_(std::move(uri)), user_(user) {}
  // Never a redirect.
  HRESULT STDMETHODCALLTYPE get_IsRedirected(BOOL* value) override { return *value = FALSE, S_OK; }
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override { return *value = user_, S_OK; }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override { return cancel = value, S_OK; }
  // start_navigation reads this after NavigationStarting to decide NavigationCompleted's success.
  BOOL cancel = FALSE;

 private:
  std::wstring uri_;
  bool user_;
};

class FakeNavigationCompletedArgs final : public ICoreWebView2NavigationCompletedEventArgsStub {
 public:
  explicit FakeNavigationCompletedArgs(bool success) : success_(success) {}
  HRESULT STDMETHODCALLTYPE get_IsSuccess(BOOL* value) override { return *value = success_, S_OK; }

 private:
  bool success_;
};

class FakeNewWindowArgs final : public ICoreWebView2NewWindowRequestedEventArgsStub {
 public:
  FakeNewWindowArgs(std::wstring uri, bool user) : uri_(std::move(uri)), user_(user) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_IsUserInitiated(BOOL* value) override { return *value = user_, S_OK; }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override { return handled = value, S_OK; }
  // A test reads this after raising new_window_requested to see whether the host took the request.
  BOOL handled = FALSE;

 private:
  std::wstring uri_;
  bool user_;
};

// Starts in progress with no interrupt reason. change() moves it and notifies the single
// StateChanged handler.
class FakeDownload final : public ICoreWebView2DownloadOperationStub {
 public:
  explicit FakeDownload(std::wstring uri) : uri_(std::move(uri)) {}
  HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* value) override;
  HRESULT STDMETHODCALLTYPE get_State(COREWEBVIEW2_DOWNLOAD_STATE* value) override { return *value = state, S_OK; }
  HRESULT STDMETHODCALLTYPE get_InterruptReason(COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON* value) override {
    return *value = reason, S_OK;
  }
  // Keeps one handler and always answers token 1.
  HRESULT STDMETHODCALLTYPE add_StateChanged(ICoreWebView2StateChangedEventHandler* handler,
                                             EventRegistrationToken* token) override {
    state_changed = handler;
    token->value = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE remove_StateChanged(EventRegistrationToken) override {
    state_changed.Reset();
    return S_OK;
  }
  // Moves to `to` and raises StateChanged as the runtime does.
  void change(COREWEBVIEW2_DOWNLOAD_STATE to,
              COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON why = COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE);
  COREWEBVIEW2_DOWNLOAD_STATE state = COREWEBVIEW2_DOWNLOAD_STATE_IN_PROGRESS;
  COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON reason = COREWEBVIEW2_DOWNLOAD_INTERRUPT_REASON_NONE;
  ComPtr<ICoreWebView2StateChangedEventHandler> state_changed;

 private:
  std::wstring uri_;
};

class FakeDownloadArgs final : public ICoreWebView2DownloadStartingEventArgsStub {
 public:
  // The suggested path starts as result_path, so if the host never writes one, get_ResultFilePath
  // answers the suggestion.
  FakeDownloadArgs(ComPtr<FakeDownload> operation, std::wstring suggested)
      : operation_(std::move(operation)), result_path(std::move(suggested)) {}
  HRESULT STDMETHODCALLTYPE get_DownloadOperation(ICoreWebView2DownloadOperation** value) override {
    return operation_.CopyTo(value);
  }
  HRESULT STDMETHODCALLTYPE put_Cancel(BOOL value) override { return cancel = value, S_OK; }
  HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* value) override;
  // The host's chosen path replaces the suggestion; a test reads it back from result_path.
  HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR value) override { return result_path = value, S_OK; }
  HRESULT STDMETHODCALLTYPE put_Handled(BOOL value) override { return handled = value, S_OK; }
  BOOL cancel = FALSE, handled = FALSE;

 private:
  ComPtr<FakeDownload> operation_;

 public:
  std::wstring result_path;
};

class FakeProcessFailedArgs final : public ICoreWebView2ProcessFailedEventArgsStub {
 public:
  explicit FakeProcessFailedArgs(COREWEBVIEW2_PROCESS_FAILED_KIND kind) : kind_(kind) {}
  HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(COREWEBVIEW2_PROCESS_FAILED_KIND* value) override {
    return *value = kind_, S_OK;
  }

 private:
  COREWEBVIEW2_PROCESS_FAILED_KIND kind_;
};

// A new fake of T with one reference, owned by the ComPtr.
template <class T, class... Args>
ComPtr<T> make(Args&&... args) {
  // Writing through GetAddressOf adopts the pointer without an AddRef, so the ComPtr holds the
  // initial reference and no more.
  ComPtr<T> object;
  *object.GetAddressOf() = new T(std::forward<Args>(args)...);  // its first reference
  return object;
}

}  // namespace tessary::fakes
