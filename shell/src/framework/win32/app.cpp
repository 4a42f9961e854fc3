// The Windows host of App: window "main" (main_window.cpp) with its WebView2 view (web_view_host.cpp),
// the command router, and the thread's message loop.
#include "framework/app.h"

#include <windows.h>
// After windows.h, which it needs.
#include <commctrl.h>
#include <objbase.h>

#include <optional>

#include "framework/command_router.h"
#include "framework/page_recovery.h"
#include "framework/random_token.h"
#include "framework/runtime.h"
#include "main_window.h"
#include "platform/known_folders.h"
#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"
#include "startup_failure.h"
#include "web_view_host.h"
#include "webview2_loader.h"

namespace tessary::framework {
namespace {

using platform::windows::to_wide;
using win32::MainWindow;
using win32::WebViewHost;

const char kBridgeScript[] =
#include "bridge_script.inc"
    ;

// Before an installer replaces the program, the browser process gets this long to write the page's
// storage out and end; the installer waits for files in use anyway, so this is only a courtesy bound.
constexpr DWORD kBrowserExitWaitMs = 5000;

// The UI thread's COM apartment, for the life of the app (WebView2 is apartment-threaded code).
struct ComApartment {
  ComApartment() : ok(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
  ~ComApartment() {
    if (ok) CoUninitialize();
  }
  bool ok;
};

class Win32App final : public App, public AppHandle, public win32::MainWindowEvents {
 public:
  explicit Win32App(AppParts parts)
      : context_(std::move(parts.context)),
        options_(std::move(parts.options)),
        link_handler_(std::move(parts.link_handler)),
        router_(std::move(parts.plugins), std::move(parts.handler)) {}

  ~Win32App() override {
    host_.reset();
    window_.reset();
  }

  Status start() {
    if (!apartment_.ok) return fail("cannot start COM on the UI thread");
    auto window = MainWindow::create(context_.main_window, *this);
    if (!window) return fail(std::move(window).error());
    window_ = std::move(window).value();

    auto loader = win32::load_webview2_loader();
    if (!loader) win32::end_start(context_.product_name, context_.identifier, loader.error());
    loader_ = std::move(loader).value();

    win32::HostServices services;
    services.context = &context_;
    services.app = this;
    services.route = [this](InvokeRequest request, Responder responder) {
      router_.route(std::move(request), std::move(responder), *this);
    };
    services.open_link = link_handler_;
    services.now = [] { return PageRecovery::Clock::now(); };
    services.download_folder = [] {
      auto folder = platform::download_folder_or_default();
      CreateDirectoryW(to_wide(folder).c_str(), nullptr);
      return folder;
    };
    services.path_exists = [](const std::string& path) {
      return GetFileAttributesW(to_wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
    };
    services.show_repeated_failure = [this] { Runtime::post_main([this] { show_repeated_failure(); }); };
    services.start_failed = [this](const std::string& reason) {
      win32::end_start(context_.product_name, context_.identifier, reason);
    };
    services.text_argument_commands = options_.text_argument_commands;
    host_ = std::make_unique<WebViewHost>(std::move(services), random_token(), kBridgeScript);

    // The environment starts before the window shows, so the browser process starts while it paints.
    const auto user_data = to_wide(local_data_dir() + "\\EBWebView");
    host_->set_bounds(window_->client_rect());
    host_->start(window_->handle(), loader_->create_environment(user_data));
    window_->show();
    return {};
  }

  int run() override {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    return exit_status_;
  }

  // AppHandle
  const ApplicationContext& context() const override { return context_; }
  ResourceTable& resources() override { return resources_; }
  NativeWindow main_window() override { return window_ ? window_->handle() : nullptr; }
  ChannelDelivery channel_delivery() override {
    return [this](std::uint64_t id, std::uint64_t index, const std::string& json) {
      if (!host_) return;
      host_->execute_script("window.__TESSARY_IPC__&&window.__TESSARY_IPC__.deliver(" + std::to_string(id) + "," +
                            std::to_string(index) + "," + json + ")");
    };
  }
  // Asked for by the program (after an installer was started, or the page's window.close()): the browser
  // process is waited for, so the installer finds the page's storage written and its files free.
  void exit_after_shutdown(int status) override { shut_down(status, true); }
  void shut_down(int status, bool wait_for_browser) {
    if (quitting_) return;  // a second close while shutting down changes nothing
    quitting_ = true;
    exit_status_ = status;
    close_view(wait_for_browser);
    if (window_ && window_->handle()) {
      window_->destroy();  // WM_DESTROY ends the loop
    } else {
      PostQuitMessage(exit_status_);
    }
  }
  std::string local_data_dir() const override { return platform::local_data_folder() + "\\" + context_.identifier; }

  // MainWindowEvents
  void on_client_resized(RECT client) override {
    if (host_) host_->set_bounds(client);
  }
  void on_moved() override {
    if (host_) host_->parent_moved();
  }
  void on_focused() override {
    if (host_) host_->move_focus();
  }
  void on_close_requested() override { shut_down(0, false); }
  void on_session_ending() override {
    quitting_ = true;
    close_view(true);
  }
  void on_destroyed() override {
    close_view(false);
    PostQuitMessage(exit_status_);
  }

 private:
  // The controller closes (the runtime writes the page's storage) before the loop ends; when asked, the
  // browser process is then given a bounded time to exit.
  void close_view(bool wait_for_browser) {
    if (!host_) return;
    const DWORD browser = host_->browser_process_id();
    host_->close();
    resources_.close_all();
    if (browser == 0 || !wait_for_browser) return;
    platform::windows::Handle process(OpenProcess(SYNCHRONIZE, FALSE, browser));
    if (process) WaitForSingleObject(process.get(), kBrowserExitWaitMs);
  }

  void show_repeated_failure() {
    const auto title = to_wide(context_.product_name);
    const auto heading = to_wide(kPageDiedTitle);
    const auto detail = to_wide(kPageDiedDetail);
    const auto reload = to_wide(kPageDiedReload);
    const auto quit = to_wide(kPageDiedQuit);
    const TASKDIALOG_BUTTON buttons[] = {{IDRETRY, reload.c_str()}, {IDCLOSE, quit.c_str()}};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = main_window();
    config.pszWindowTitle = title.c_str();
    config.pszMainIcon = TD_ERROR_ICON;
    config.pszMainInstruction = heading.c_str();
    config.pszContent = detail.c_str();
    config.cButtons = 2;
    config.pButtons = buttons;
    config.nDefaultButton = IDRETRY;
    int chosen = IDRETRY;
    if (FAILED(TaskDialogIndirect(&config, &chosen, nullptr, nullptr))) chosen = IDRETRY;
    if (chosen == IDCLOSE) return exit_after_shutdown(1);
    if (host_) host_->reload_page();
  }

  ComApartment apartment_;
  ApplicationContext context_;
  AppOptions options_;
  std::function<void(std::string)> link_handler_;
  CommandRouter router_;
  ResourceTable resources_;
  std::unique_ptr<MainWindow> window_;
  std::optional<win32::WebView2Loader> loader_;
  std::unique_ptr<WebViewHost> host_;
  int exit_status_ = 0;
  bool quitting_ = false;
};

}  // namespace

Result<std::unique_ptr<App>> create_platform_app(AppParts parts) {
  if (!parts.context.assets) return fail("the application context has no asset table");
  auto app = std::make_unique<Win32App>(std::move(parts));
  if (auto started = app->start(); !started) return fail(std::move(started).error());
  return std::unique_ptr<App>(std::move(app));
}

}  // namespace tessary::framework
