/*
 * Drives the start and the teardown of the web view. start stores the parent window and the create
 * function and asks for an environment with the app's options. on_environment then asks for a
 * controller, and on_controller stores it, configures settings, filters, the bridge script and
 * event handlers, then sizes, shows and navigates. Each callback captures self_, a shared pointer
 * to this that the destructor sets to null, so a callback that arrives after the host is gone does
 * nothing. closed_ makes late completions a no-op. close completes pending work, drops the
 * registrations and releases the COM objects, and can report when the browser process has exited.
 */
#include "web_view_host.h"

#include "com_callback.h"
#include "environment_options.h"
#include "framework/app.h"
#include "framework/runtime.h"
#include "platform/windows/wide_text.h"
#include "startup_failure.h"

namespace tessary::framework::win32 {

using Microsoft::WRL::ComPtr;
using platform::windows::to_wide;

WebViewHost::WebViewHost(HostServices services, std::string bridge_token, std::string bridge_script)
    : services_(std::move(services)),
      bridge_token_(std::move(bridge_token)),
      bridge_script_(std::move(bridge_script)),
      self_(std::make_shared<WebViewHost*>(this)) {
  // Only the first occurrence of the placeholder is replaced by the token.
  const std::string placeholder = "@BRIDGE_TOKEN@";
  if (const auto at = bridge_script_.find(placeholder); at != std::string::npos) {
    bridge_script_.replace(at, placeholder.size(), bridge_token_);
  }
}

// self_ is set to null before close, so nothing close posts or registers will call back into this
// host.
WebViewHost::~WebViewHost() {
  *self_ = nullptr;
  close();
}

void WebViewHost::start(HWND parent, CreateEnvironment create) {
  parent_ = parent;
  create_ = std::move(create);
  // closed_ is cleared so that a restart from recreate_view runs the whole chain again.
  closed_ = false;
  auto options = make_environment_options();
  auto handler = callback<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      [self = self_](HRESULT result, ICoreWebView2Environment* environment) {
        if (WebViewHost* host = *self) host->on_environment(result, environment);
        return S_OK;
      });
  // A missing create function or a call that fails at once goes through the same failure path as
  // an asynchronous failure.
  const HRESULT started = create_ ? create_(options.Get(), handler.Get()) : E_POINTER;
  if (FAILED(started)) on_environment(started, nullptr);
}

void WebViewHost::on_environment(HRESULT result, ICoreWebView2Environment* environment) {
  // An environment that arrives after close is ignored.
  if (closed_) return;
  if (FAILED(result) || !environment) {
    if (services_.start_failed) services_.start_failed(runtime_failure(services_.context->product_name, result));
    return;
  }
  environment_ = environment;
  auto handler = callback<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
      [self = self_](HRESULT created, ICoreWebView2Controller* controller) {
        if (WebViewHost* host = *self) host->on_controller(created, controller);
        return S_OK;
      });
  const HRESULT started = environment_->CreateCoreWebView2Controller(parent_, handler.Get());
  if (FAILED(started)) on_controller(started, nullptr);
}

void WebViewHost::on_controller(HRESULT result, ICoreWebView2Controller* controller) {
  if (closed_) {
    // Nothing else holds this controller, so it is closed here.
    if (controller) controller->Close();  // arrived after the window closed
    return;
  }
  ComPtr<ICoreWebView2> view;
  if (FAILED(result) || !controller || FAILED(controller->get_CoreWebView2(&view)) || !view) {
    if (services_.start_failed) {
      // A success with no controller or no view is reported as E_NOINTERFACE.
      services_.start_failed(view_failure(services_.context->product_name, FAILED(result) ? result : E_NOINTERFACE));
    }
    return;
  }
  controller_ = controller;
  view_ = view;
  // Handlers are registered before the first Navigate, so the first navigation also goes through
  // the guard.
  configure_view();
  // Bounds set by set_bounds before the controller existed are applied now.
  controller_->put_Bounds(bounds_);
  controller_->put_IsVisible(TRUE);
  load_app_page();
  controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

template <class Source, class Declaring, class Handler, class Args>
void WebViewHost::listen(const ComPtr<Source>& source,
                         HRESULT (STDMETHODCALLTYPE Declaring::*add)(Handler*, EventRegistrationToken*),
                         HRESULT (STDMETHODCALLTYPE Declaring::*remove)(EventRegistrationToken),
                         HRESULT (WebViewHost::*method)(Args*)) {
  // The handler holds a copy of self_ and the member pointer, and ignores the sender.
  auto handler = callback<Handler>([self = self_, method](auto* /*sender*/, Args* args) {
    WebViewHost* host = *self;
    return host ? (host->*method)(args) : S_OK;
  });
  // The registration is kept in registrations_ until close clears it.
  registrations_.push_back(register_event(source, add, remove, handler));
}

void WebViewHost::configure_view() {
  ComPtr<ICoreWebView2Settings> settings;
  if (SUCCEEDED(view_->get_Settings(&settings)) && settings) {
    settings->put_AreDevToolsEnabled(FALSE);
    settings->put_IsStatusBarEnabled(FALSE);
    settings->put_AreHostObjectsAllowed(FALSE);
    settings->put_IsZoomControlEnabled(FALSE);
    settings->put_IsWebMessageEnabled(TRUE);
  }
  const auto filter = to_wide(std::string(kAppOrigin) + "/*");
  view_->AddWebResourceRequestedFilter(filter.c_str(), COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL);
  // The bridge script, with its token filled in, runs in each new document before the page's own
  // scripts.
  view_->AddScriptToExecuteOnDocumentCreated(to_wide(bridge_script_).c_str(), nullptr);

  listen(view_, &ICoreWebView2::add_WebResourceRequested, &ICoreWebView2::remove_WebResourceRequested,
         &WebViewHost::on_web_resource_requested);
  listen(view_, &ICoreWebView2::add_WebMessageReceived, &ICoreWebView2::remove_WebMessageReceived,
         &WebViewHost::on_web_message);
  listen(view_, &ICoreWebView2::add_NavigationStarting, &ICoreWebView2::remove_NavigationStarting,
         &WebViewHost::on_navigation_starting);
  listen(view_, &ICoreWebView2::add_FrameNavigationStarting, &ICoreWebView2::remove_FrameNavigationStarting,
         &WebViewHost::on_frame_navigation_starting);
  listen(view_, &ICoreWebView2::add_NewWindowRequested, &ICoreWebView2::remove_NewWindowRequested,
         &WebViewHost::on_new_window);
  listen(view_, &ICoreWebView2::add_ProcessFailed, &ICoreWebView2::remove_ProcessFailed,
         &WebViewHost::on_process_failed);
  listen(view_, &ICoreWebView2::add_WindowCloseRequested, &ICoreWebView2::remove_WindowCloseRequested,
         &WebViewHost::on_window_close_requested);
  ComPtr<ICoreWebView2_4> view4;
  // DownloadStarting exists only from ICoreWebView2_4 on. A runtime without it gets no download
  // handler.
  if (SUCCEEDED(view_.As(&view4))) {
    listen(view4, &ICoreWebView2_4::add_DownloadStarting, &ICoreWebView2_4::remove_DownloadStarting,
           &WebViewHost::on_download_starting);
  }
}

// The old document's handles and answers go when the new one's navigation starts (on_navigation_starting).
void WebViewHost::load_app_page() {
  if (!view_) return;
  // The address is the app origin, a slash and the configured page name.
  const auto page = std::string(kAppOrigin) + "/" + services_.context->main_window.page;
  view_->Navigate(to_wide(page).c_str());
}

void WebViewHost::reload_page() {
  // Unlike load_app_page, which recovery calls, this resets the death count and allows the
  // repeated-failure message again.
  recovery_.reset();
  failure_shown_ = false;
  load_app_page();
}

void WebViewHost::release_page_state() {
  ++page_;
  byte_replies_.clear();
  if (services_.app) services_.app->resources().close_all();
}

void WebViewHost::set_bounds(RECT bounds) {
  bounds_ = bounds;
  // Before the controller exists the bounds are only remembered; on_controller applies them.
  if (controller_) controller_->put_Bounds(bounds);
}

void WebViewHost::move_focus() {
  if (controller_) controller_->MoveFocus(COREWEBVIEW2_MOVE_FOCUS_REASON_PROGRAMMATIC);
}

void WebViewHost::parent_moved() {
  if (controller_) controller_->NotifyParentWindowPositionChanged();
}

void WebViewHost::execute_script(const std::string& script) {
  if (view_) view_->ExecuteScript(to_wide(script).c_str(), nullptr);
}

void WebViewHost::close(std::function<void()> browser_gone) {
  const auto at_once = [this](std::function<void()> gone) {
    // The callback is posted instead of called at once, so it runs after close has returned, and
    // only while the host still exists.
    Runtime::post_main([self = self_, gone = std::move(gone)] {
      if (*self) gone();
    });
  };
  if (closed_) {
    // An already closed host has no browser to wait for, so the callback is just posted.
    if (browser_gone) at_once(std::move(browser_gone));
    return;
  }
  closed_ = true;
  // Deferred answers still waiting are completed (empty) before their view goes.
  for (auto& [id, pending] : pending_assets_) pending->deferral->Complete();
  pending_assets_.clear();
  downloads_.clear();
  registrations_.clear();
  if (browser_gone) {
    // Raised on the UI thread once every process of the browser has ended, whoever else shared it.
    ComPtr<ICoreWebView2Environment5> environment;
    // Waiting needs ICoreWebView2Environment5. Without it, or without an environment, the callback
    // is posted at once.
    if (environment_ && SUCCEEDED(environment_.As(&environment))) {
      browser_exit_ = register_event(environment, &ICoreWebView2Environment5::add_BrowserProcessExited,
                                     &ICoreWebView2Environment5::remove_BrowserProcessExited,
                                     callback<ICoreWebView2BrowserProcessExitedEventHandler>(
                                         [self = self_, gone = std::move(browser_gone)](
                                             ICoreWebView2Environment*, ICoreWebView2BrowserProcessExitedEventArgs*) {
                                           if (*self) gone();
                                           return S_OK;
                                         }));
    } else {
      at_once(std::move(browser_gone));  // no browser process to wait for
    }
  }
  // The controller is closed before the references go. The environment is released last.
  if (controller_) controller_->Close();
  view_.Reset();
  controller_.Reset();
  environment_.Reset();
  byte_replies_.clear();
}

}  // namespace tessary::framework::win32
