// The Windows host of App (win32_app.h).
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
#include "web_view_host.h"
#include "webview2_loader.h"
#include "win32_app.h"

namespace tessary::framework::win32 {
namespace {

using platform::windows::to_wide;

const char kBridgeScript[] =
#include "bridge_script.inc"
    ;

// The UI thread's COM apartment, for the life of the app (WebView2 is apartment-threaded code).
struct ComApartment {
  ComApartment() : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComApartment() {
    if (SUCCEEDED(result)) CoUninitialize();
  }
  HRESULT result;
};

// Runs the thread's messages until `done` or `bound` has passed, for a wait that must end before its
// caller returns; the UI thread keeps answering the browser process (it tears down windows of ours).
void run_messages_until(const std::function<bool()>& done, std::chrono::milliseconds bound) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!done()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left.count()), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) return PostQuitMessage(static_cast<int>(message.wParam));
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  }
}

class Win32App final : public App, public AppHandle, public MainWindowEvents {
 public:
  Win32App(AppParts parts, Win32AppSystem system)
      : context_(std::move(parts.context)),
        options_(std::move(parts.options)),
        link_handler_(std::move(parts.link_handler)),
        router_(std::move(parts.plugins), std::move(parts.handler)),
        system_(std::move(system)) {}

  ~Win32App() override {
    finished_ = true;  // the window goes with the app, not the end of a loop: no WM_QUIT is left behind
    host_.reset();
    window_.reset();
  }

  Status start() {
    if (FAILED(apartment_.result)) {
      return fail("cannot start COM on the UI thread: " +
                  platform::windows::system_message(static_cast<unsigned long>(apartment_.result)));
    }
    auto window = MainWindow::create(context_.main_window, *this);
    if (!window) return fail(std::move(window).error());
    window_ = std::move(window).value();

    auto environment = system_.environment(to_wide(local_data_dir() + "\\EBWebView"));
    if (!environment) {
      system_.start_failed(environment.error());
      return fail(environment.error().detail);
    }

    HostServices services;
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
    services.show_repeated_failure = [this] { Runtime::post_main([this] { ask_reload(); }); };
    services.start_failed = [this](const StartFailure& failure) { system_.start_failed(failure); };
    services.text_argument_commands = options_.text_argument_commands;
    host_ = std::make_unique<WebViewHost>(std::move(services), random_token(), kBridgeScript);

    // The environment starts before the window shows, so the browser process starts while it paints.
    host_->set_bounds(window_->client_rect());
    host_->start(window_->handle(), std::move(environment).value());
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
  // Asked for by the program (after an installer was started, the page's window.close(), the user's
  // choice to quit): the window goes at once, the loop ends once the browser process has ended or the
  // bound has passed, so an installer finds the page's storage written and the files free.
  void exit_after_shutdown(int status) override {
    if (quitting_) return;  // a second close while shutting down changes nothing
    quitting_ = true;
    exit_status_ = status;
    if (!window_ || !host_) return finish_shutdown();
    window_->hide();
    host_->close([this] { finish_shutdown(); });
    resources_.close_all();
    window_->start_deadline(system_.browser_exit_wait);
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
  // The close button: the controller closes (the runtime writes the page's storage) before the window goes.
  void on_close_requested() override {
    if (quitting_) return;
    quitting_ = true;
    finish_shutdown();
  }
  void on_deadline() override { finish_shutdown(); }
  // Logging off: nothing runs after this returns, so the bounded wait for the browser happens here.
  void on_session_ending() override {
    quitting_ = true;
    auto gone = std::make_shared<bool>(false);
    if (host_) host_->close([gone] { *gone = true; });
    resources_.close_all();
    run_messages_until([gone] { return *gone; }, system_.browser_exit_wait);
  }
  void on_destroyed() override {
    close_view();
    if (!finished_) PostQuitMessage(exit_status_);
  }

 private:
  void close_view() {
    if (host_) host_->close();
    resources_.close_all();
  }

  void finish_shutdown() {
    if (finished_) return;
    close_view();
    if (window_ && window_->handle()) {
      window_->destroy();  // WM_DESTROY ends the loop
    } else {
      PostQuitMessage(exit_status_);
    }
    finished_ = true;
  }

  void ask_reload() {
    if (quitting_) return;
    if (!system_.ask_reload(main_window())) return exit_after_shutdown(1);
    if (host_) host_->reload_page();
  }

  ComApartment apartment_;
  ApplicationContext context_;
  AppOptions options_;
  std::function<void(std::string)> link_handler_;
  CommandRouter router_;
  Win32AppSystem system_;
  ResourceTable resources_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<WebViewHost> host_;
  int exit_status_ = 0;
  bool quitting_ = false;
  bool finished_ = false;
};

// The repeated-failure message as a task dialog with its two answers.
bool ask_reload_in_task_dialog(const std::string& product_name, HWND parent) {
  const auto title = to_wide(product_name);
  const auto heading = to_wide(kPageDiedTitle);
  const auto detail = to_wide(kPageDiedDetail);
  const auto reload = to_wide(kPageDiedReload);
  const auto quit = to_wide(kPageDiedQuit);
  const TASKDIALOG_BUTTON buttons[] = {{IDRETRY, reload.c_str()}, {IDCLOSE, quit.c_str()}};
  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  config.hwndParent = parent;
  config.pszWindowTitle = title.c_str();
  config.pszMainIcon = TD_ERROR_ICON;
  config.pszMainInstruction = heading.c_str();
  config.pszContent = detail.c_str();
  config.cButtons = 2;
  config.pButtons = buttons;
  config.nDefaultButton = IDRETRY;
  int chosen = IDRETRY;
  if (FAILED(TaskDialogIndirect(&config, &chosen, nullptr, nullptr))) chosen = IDRETRY;
  return chosen != IDCLOSE;
}

}  // namespace

Win32AppSystem default_system(const ApplicationContext& context) {
  Win32AppSystem system;
  system.environment = [product = context.product_name](
                           const std::wstring& user_data_folder) -> Result<CreateEnvironment, StartFailure> {
    auto loader = load_webview2_loader(product, program_folder());
    if (!loader) return fail(std::move(loader).error());
    return std::move(loader).value().create_environment(user_data_folder);
  };
  system.ask_reload = [product = context.product_name](HWND parent) {
    return ask_reload_in_task_dialog(product, parent);
  };
  system.start_failed = [product = context.product_name, identifier = context.identifier](const StartFailure& failure) {
    end_start(product, identifier, failure);
  };
  return system;
}

Result<std::unique_ptr<App>> create_win32_app(AppParts parts, Win32AppSystem system) {
  if (!parts.context.assets) return fail("the application context has no asset table");
  auto app = std::make_unique<Win32App>(std::move(parts), std::move(system));
  if (auto started = app->start(); !started) return fail(std::move(started).error());
  return std::unique_ptr<App>(std::move(app));
}

}  // namespace tessary::framework::win32

namespace tessary::framework {

Result<std::unique_ptr<App>> create_platform_app(AppParts parts) {
  auto system = win32::default_system(parts.context);
  return win32::create_win32_app(std::move(parts), std::move(system));
}

}  // namespace tessary::framework
