// The Windows App for real on Wine's display, over fake WebView2 objects: how it ends (the close button,
// an installer hand-off, the page's window.close(), logging off), the repeated-failure question and a
// view it cannot have.
#include "framework/win32/win32_app.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "fake_webview.h"
#include "framework/runtime.h"
#include "framework/win32/startup_failure.h"
#include "support/command_harness.h"

namespace tessary::framework::win32 {
namespace {

using fakes::ComPtr;
using fakes::make;
using std::chrono::milliseconds;

constexpr int kWatchdogStatus = 99;

// One app over one fake environment; the system's answers are the test's.
struct AppHarness {
  AppHarness() : table({}, {}) {
    context.product_name = "Tessary Desktop";
    context.identifier = "com.tessary.desktop.test";
    context.main_window.label = "main";
    context.main_window.title = "Tessary Desktop";
    context.main_window.page = "index.html";
    context.main_window.width = 960;
    context.main_window.height = 680;
    context.main_window.min_width = 880;
    context.main_window.min_height = 620;
    context.main_window.centered = true;
    context.assets = &table;
    environment = make<fakes::FakeEnvironment>(log);
    system.environment = [this](const std::wstring&) -> Result<CreateEnvironment, StartFailure> {
      if (loader_missing) return fail(loader_failure("Tessary Desktop", "cannot load WebView2Loader.dll", 0x8007007Eu));
      return CreateEnvironment(
          [this](ICoreWebView2EnvironmentOptions*, ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* done) {
            Runtime::post_main([this, done = ComPtr<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(done)] {
              done->Invoke(environment_result, SUCCEEDED(environment_result) ? environment.Get() : nullptr);
            });
            return S_OK;
          });
    };
    system.ask_reload = [this](HWND) {
      ++asked;
      return reload;
    };
    system.start_failed = [this](const StartFailure& failure) { start_failures.push_back(failure); };
    system.browser_exit_wait = std::chrono::minutes(1);  // a wait that ends, ends by the browser
  }
  ~AppHarness() {
    app.reset();
    while (run_pending_main_thread_tasks()) {
    }  // what the fakes still had queued runs here, not in the next test
  }

  Status create() {
    AppParts parts;
    parts.context = context;
    parts.handler = [](InvokeRequest&, Responder&, AppHandle&) { return false; };
    auto created = create_win32_app(std::move(parts), system);
    if (!created) return fail(created.error());
    app = std::move(created).value();
    return {};
  }
  // Created, and the app page's navigation started (or the view was refused).
  void start() {
    ASSERT_TRUE(create());
    ASSERT_TRUE(testing::pump_until([this] { return !start_failures.empty() || view().navigations_started > 0; }));
  }
  // The app's own loop, ended by the app; a loop that never ends is ended with kWatchdogStatus.
  int run() {
    const DWORD thread = GetCurrentThreadId();
    std::atomic<bool> returned{false}, fired{false};
    std::thread watchdog([&] {
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (!returned && std::chrono::steady_clock::now() < limit) std::this_thread::sleep_for(milliseconds(10));
      if (!returned) fired = PostThreadMessageW(thread, WM_QUIT, 0, 0) != FALSE;
    });
    const int status = app->run();
    returned = true;
    watchdog.join();
    return fired ? kWatchdogStatus : status;
  }

  AppHandle& handle() { return dynamic_cast<AppHandle&>(*app); }
  HWND window() { return handle().main_window(); }
  fakes::FakeWebView& view() { return *environment->view.Get(); }
  fakes::FakeController& controller() { return *environment->controller.Get(); }
  void render_process_exited() {
    auto args = make<fakes::FakeProcessFailedArgs>(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED);
    view().process_failed->Invoke(&view(), args.Get());
  }
  // The entries of the log from `first` on.
  std::vector<std::string> log_from(const std::string& first) const {
    const auto at = std::find(log->begin(), log->end(), first);
    return std::vector<std::string>(at, log->end());
  }

  ApplicationContext context;
  AssetTable table;
  fakes::EventLog log = std::make_shared<std::vector<std::string>>();
  ComPtr<fakes::FakeEnvironment> environment;
  HRESULT environment_result = S_OK;
  bool loader_missing = false;
  bool reload = true;
  int asked = 0;
  std::vector<StartFailure> start_failures;
  Win32AppSystem system;
  std::unique_ptr<App> app;
};

TEST(Win32App, TheCloseButtonClosesTheControllerBeforeTheWindowGoes) {
  AppHarness h;
  h.start();
  const HWND window = h.window();
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(h.run(), 0);
  EXPECT_EQ(h.controller().closed, 1);
  EXPECT_TRUE(h.controller().window_shown_at_close);
  EXPECT_FALSE(IsWindow(window));
}

// The updater after starting an installer, or the page's window.close(): the window goes at once, the
// loop runs until the browser process has ended (so the installer finds the files free), within a bound.
TEST(Win32App, ExitAfterShutdownWaitsForTheBrowserWithTheLoopRunning) {
  for (const bool lingers : {false, true}) {
    SCOPED_TRACE(lingers ? "the browser process lingers" : "the browser process ends");
    AppHarness h;
    h.environment->browser_lingers = lingers;
    if (lingers) h.system.browser_exit_wait = milliseconds(50);
    h.start();
    const HWND window = h.window();
    h.handle().exit_after_shutdown(0);
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_EQ(h.controller().closed, 1);
    EXPECT_EQ(h.run(), 0);
    EXPECT_FALSE(IsWindow(window));
    if (!lingers) {
      EXPECT_EQ(h.log_from("controller closed"),
                (std::vector<std::string>{"controller closed", "window present", "browser exited"}));
    }
  }
}

TEST(Win32App, WindowCloseFromThePageEndsTheProgramAfterTheRuntimesCallback) {
  AppHarness h;
  h.start();
  const HWND window = h.window();
  h.view().close_requested->Invoke(&h.view(), nullptr);
  EXPECT_EQ(h.controller().closed, 0);  // nothing closed the view from inside its own event
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(h.run(), 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(h.log_from("controller closed"),
            (std::vector<std::string>{"controller closed", "window present", "browser exited"}));
}

TEST(Win32App, LoggingOffWaitsForTheBrowserBeforeTheMessageIsAnswered) {
  for (const bool lingers : {false, true}) {
    SCOPED_TRACE(lingers ? "the browser process lingers" : "the browser process ends");
    AppHarness h;
    h.environment->browser_lingers = lingers;
    if (lingers) h.system.browser_exit_wait = milliseconds(50);
    h.start();
    SendMessageW(h.window(), WM_ENDSESSION, TRUE, 0);  // nothing of the program runs after this returns
    EXPECT_EQ(h.controller().closed, 1);
    if (!lingers) {
      EXPECT_EQ(h.log_from("controller closed"),
                (std::vector<std::string>{"controller closed", "window present", "browser exited"}));
    }
  }
}

TEST(Win32App, APageThatKeepsDyingAsksTheUserAndFollowsTheAnswer) {
  for (const bool reload : {true, false}) {
    SCOPED_TRACE(reload ? "reload" : "quit");
    AppHarness h;
    h.reload = reload;
    h.start();
    for (int death = 0; death < 3; ++death) h.render_process_exited();
    if (reload) {
      ASSERT_TRUE(testing::pump_until([&] { return h.asked > 0; }));
      EXPECT_EQ(h.view().navigations.size(), 4u);  // the start, two reloads, and the user's
      EXPECT_EQ(h.controller().closed, 0);
      PostMessageW(h.window(), WM_CLOSE, 0, 0);
      EXPECT_EQ(h.run(), 0);
    } else {
      EXPECT_EQ(h.run(), 1);  // asked from the loop, which then ends
      EXPECT_EQ(h.view().navigations.size(), 3u);
      EXPECT_EQ(h.log_from("controller closed"),
                (std::vector<std::string>{"controller closed", "window present", "browser exited"}));
    }
    EXPECT_EQ(h.asked, 1);
  }
}

// The question as the program asks it: a task dialog whose two buttons are the two answers.
TEST(Win32App, TheRepeatedFailureQuestionIsATaskDialogWithTwoAnswers) {
  ApplicationContext context;
  context.product_name = "Tessary Desktop";
  const auto system = default_system(context);
  for (const bool reload : {true, false}) {
    SCOPED_TRACE(reload ? "重新加载" : "退出");
    std::wstring heading;
    std::thread user([&] {
      HWND dialog = nullptr;
      const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      // Shown once its buttons and texts are all there.
      while (!((dialog = FindWindowW(L"#32770", L"Tessary Desktop")) && IsWindowVisible(dialog)) &&
             std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(milliseconds(20));
      }
      if (!dialog) return;
      EnumChildWindows(
          dialog,
          [](HWND child, LPARAM data) -> BOOL {
            wchar_t text[64] = {};
            GetWindowTextW(child, text, 64);
            if (std::wstring(text) == L"页面多次意外停止运行") *reinterpret_cast<std::wstring*>(data) = text;
            return TRUE;
          },
          reinterpret_cast<LPARAM>(&heading));
      PostMessageW(dialog, TDM_CLICK_BUTTON, reload ? IDRETRY : IDCLOSE, 0);
    });
    EXPECT_EQ(system.ask_reload(nullptr), reload);
    user.join();
    EXPECT_EQ(heading, L"页面多次意外停止运行");
  }
}

TEST(Win32App, AViewItCannotHaveIsToldTheUser) {
  {
    SCOPED_TRACE("the loader is missing");
    AppHarness h;
    h.loader_missing = true;
    EXPECT_FALSE(h.create());
    ASSERT_EQ(h.start_failures.size(), 1u);
    EXPECT_NE(h.start_failures[0].message.find("WebView2Loader.dll 缺失或已损坏。请重新安装 Tessary Desktop。"),
              std::string::npos);
    EXPECT_EQ(h.start_failures[0].code, 0x8007007Eu);
  }
  {
    SCOPED_TRACE("the runtime is missing");
    AppHarness h;
    h.environment_result = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    h.start();
    ASSERT_EQ(h.start_failures.size(), 1u);
    EXPECT_NE(h.start_failures[0].message.find("请从 Microsoft 官网下载并安装 WebView2 Runtime"), std::string::npos);
    EXPECT_EQ(h.start_failures[0].code, 0x80070002u);
  }
}

}  // namespace
}  // namespace tessary::framework::win32
