#pragma once
// Window "main"'s WebView2 view: the environment, the controller and every decision the view asks of
// the program. The COM objects arrive through `CreateEnvironment`, so the same code runs against the real
// runtime and against the tests' fakes. UI thread only. Split by role, as on Linux: web_view_host.cpp
// (environment, controller, page loads, shutdown), asset_protocol.cpp (the app scheme), bridge.cpp
// (the page's messages), navigation_guard.cpp, downloads.cpp and page_recovery.cpp (process failures).
#include <windows.h>
#include <wrl/client.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "com_owned.h"
#include "framework/asset_response.h"
#include "framework/bridge_request.h"
#include "framework/byte_reply_store.h"
#include "framework/context.h"
#include "framework/download_names.h"
#include "framework/ipc.h"
#include "framework/navigation_policy.h"
#include "framework/page_recovery.h"
#include "framework/plugin.h"
#include "framework/startup_failure.h"
#include "webview2_sdk.h"

namespace tessary::framework::win32 {

// The longest web message the host reads: the bridge script keeps a message's argument text or base64
// body below 64 Mi characters on WebView2 (past what the runtime takes, a message is lost unanswered), and
// the rest of a message is small. A longer one is answered with an error, unread.
inline constexpr std::size_t kMaxWebMessageChars = (std::size_t{64} << 20) + (std::size_t{64} << 10);

// Starts creating the environment with `options`; `done` is called once with the outcome.
using CreateEnvironment = std::function<HRESULT(ICoreWebView2EnvironmentOptions* options,
                                                ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done)>;

// What the host asks of the program around it.
struct HostServices {
  const ApplicationContext* context = nullptr;
  AppHandle* app = nullptr;  // the page's handles (upload bodies)
  std::function<void(InvokeRequest, Responder)> route;
  std::function<void(std::string uri)> open_link;  // a web address the user chose, for the default browser
  std::function<PageRecovery::Clock::time_point()> now;
  std::function<std::string()> download_folder;
  std::function<bool(const std::string& path)> path_exists;
  // The page's process keeps failing: show the message (its answer calls reload_page() or ends the program).
  std::function<void()> show_repeated_failure;
  // The view cannot be had at all (no runtime): the program tells the user and ends.
  std::function<void(StartFailure failure)> start_failed;
  std::vector<std::string> text_argument_commands;
  std::size_t max_message_chars = kMaxWebMessageChars;
};

class WebViewHost {
 public:
  WebViewHost(HostServices services, std::string bridge_token, std::string bridge_script);
  WebViewHost(const WebViewHost&) = delete;
  WebViewHost& operator=(const WebViewHost&) = delete;
  ~WebViewHost();

  // Creates the environment and then the controller inside `parent`, and loads the app page.
  void start(HWND parent, CreateEnvironment create);
  bool has_view() const { return static_cast<bool>(view_); }

  void set_bounds(RECT bounds);
  void move_focus();
  void parent_moved();
  // Loads the app page again (after the repeated-failure message, when the user asks for it).
  void reload_page();
  void execute_script(const std::string& script);
  // Closes the controller (the runtime writes the page's storage out) and removes every handler. With
  // `browser_gone`, that is called on the UI thread once the browser process has ended and released the
  // user data folder (at once when there is none); whoever waits for it bounds the wait.
  void close(std::function<void()> browser_gone = nullptr);

 private:
  // An app-scheme answer waiting for its body: its arguments and deferral stay on the UI thread.
  struct PendingAsset {
    Microsoft::WRL::ComPtr<ICoreWebView2WebResourceRequestedEventArgs> args;
    Microsoft::WRL::ComPtr<ICoreWebView2Deferral> deferral;
  };
  struct PageDownload {
    std::string uri;
    std::string path;
    Microsoft::WRL::ComPtr<ICoreWebView2DownloadOperation> operation;
    EventRegistration state_changed;
  };
  class ReplySinkImpl;

  // Registers `method` as the handler of `source`'s event (added by `add`, removed by `remove` on close).
  template <class Source, class Declaring, class Handler, class Args>
  void listen(const Microsoft::WRL::ComPtr<Source>& source,
              HRESULT (STDMETHODCALLTYPE Declaring::*add)(Handler*, EventRegistrationToken*),
              HRESULT (STDMETHODCALLTYPE Declaring::*remove)(EventRegistrationToken),
              HRESULT (WebViewHost::*method)(Args*));

  void on_environment(HRESULT result, ICoreWebView2Environment* environment);
  void on_controller(HRESULT result, ICoreWebView2Controller* controller);
  void configure_view();
  void load_app_page();
  // The page that held the handles and unread byte answers is gone: free them, and drop its replies.
  void release_page_state();

  // asset_protocol.cpp
  HRESULT on_web_resource_requested(ICoreWebView2WebResourceRequestedEventArgs* args);
  void answer_resource(ICoreWebView2WebResourceRequestedEventArgs* args, AssetResponse response);
  // bridge.cpp
  HRESULT on_web_message(ICoreWebView2WebMessageReceivedEventArgs* args);
  void post_reply(std::uint64_t page, const std::string& id, const Reply& reply);
  // navigation_guard.cpp
  HRESULT on_navigation_starting(ICoreWebView2NavigationStartingEventArgs* args);
  HRESULT on_frame_navigation_starting(ICoreWebView2NavigationStartingEventArgs* args);
  HRESULT guard_navigation(ICoreWebView2NavigationStartingEventArgs* args, NavigationFrame frame);
  HRESULT on_new_window(ICoreWebView2NewWindowRequestedEventArgs* args);
  HRESULT on_window_close_requested(IUnknown* args);
  // Decides by the navigation policy and hands a web address the user chose to the link handler.
  NavigationDecision decide(const std::string& uri, NavigationFrame frame, bool user, bool new_window);
  // downloads.cpp
  HRESULT on_download_starting(ICoreWebView2DownloadStartingEventArgs* args);
  void on_download_state(ICoreWebView2DownloadOperation* operation);
  void report_download(ICoreWebView2DownloadOperation* operation, const DownloadOutcome& outcome);
  // page_recovery.cpp
  HRESULT on_process_failed(ICoreWebView2ProcessFailedEventArgs* args);
  void recreate_view();

  HostServices services_;
  std::string bridge_token_;
  std::string bridge_script_;
  HWND parent_ = nullptr;
  CreateEnvironment create_;
  RECT bounds_{};
  bool closed_ = false;

  Microsoft::WRL::ComPtr<ICoreWebView2Environment> environment_;
  Microsoft::WRL::ComPtr<ICoreWebView2Controller> controller_;
  Microsoft::WRL::ComPtr<ICoreWebView2> view_;
  std::vector<EventRegistration> registrations_;
  EventRegistration browser_exit_;  // outlives the close that asked for it

  // The page a reply belongs to: replies and byte answers of a page that went away are dropped.
  std::uint64_t page_ = 1;
  std::shared_ptr<WebViewHost*> self_;
  ByteReplyStore byte_replies_;
  std::uint64_t next_asset_ = 1;
  std::map<std::uint64_t, std::unique_ptr<PendingAsset>> pending_assets_;
  std::map<ICoreWebView2DownloadOperation*, std::unique_ptr<PageDownload>> downloads_;
  PageRecovery recovery_;
  bool failure_shown_ = false;
};

}  // namespace tessary::framework::win32
