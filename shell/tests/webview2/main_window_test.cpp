// Window "main" as a real window on Wine's display: where it opens and how big, its minimum, its icons,
// and the messages the view must follow.
#include "framework/win32/main_window.h"

#include <gtest/gtest.h>

#include "support/command_harness.h"

namespace tessary::framework::win32 {
namespace {

// Records what the window reported: the last client rectangle passed on for the view, and counts
// of close requests, destructions and deadlines. The other events are ignored.
struct Events final : MainWindowEvents {
  void on_client_resized(RECT client) override { last_client = client; }
  void on_moved() override {}
  void on_focused() override {}
  void on_close_requested() override { ++close_requests; }
  void on_session_ending() override {}
  void on_destroyed() override { ++destroyed; }
  void on_deadline() override { ++deadlines; }
  RECT last_client{};
  int close_requests = 0, destroyed = 0, deadlines = 0;
};

// 1280 x 800 logical pixels by default, with an 880 x 620 minimum and centred; tests override only
// the size.
WindowConfig main_config(int width = 1280, int height = 800) {
  WindowConfig config;
  config.label = "main";
  config.title = "Tessary Desktop";
  config.width = width;
  config.height = height;
  config.min_width = 880;
  config.min_height = 620;
  config.centered = true;
  return config;
}

// Dispatches every queued message without waiting, so the effects of show, SetWindowPos and sent
// messages are in place before the checks.
void pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Creates, shows and pumps once; a creation failure is reported with its error text.
std::unique_ptr<MainWindow> shown(const WindowConfig& config, Events& events) {
  auto created = MainWindow::create(config, events);
  EXPECT_TRUE(created) << created.error();
  auto window = std::move(created).value();
  window->show();
  pump();
  return window;
}

// The work area of the window's monitor, or of the primary monitor when the window is on none.
RECT work_area(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
  return monitor.rcWork;
}

// Converts logical pixels to physical ones at the window's DPI: at 144 DPI, 880 becomes
// MulDiv(880, 144, 96) = 1320.
int scaled(HWND window, int logical) { return MulDiv(logical, static_cast<int>(GetDpiForWindow(window)), 96); }

// A monochrome icon has only a mask bitmap of double height (two stacked halves), hence the
// halving. The bitmaps GetIconInfo creates are deleted here.
SIZE icon_size(HWND window, WPARAM which) {
  const auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
  ICONINFO info{};
  if (!icon || !GetIconInfo(icon, &info)) return {};
  BITMAP bitmap{};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return SIZE{bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

TEST(MainWindow, OpensCentredInItsMonitorsWorkAreaAtItsSize) {
  // The display is 1280 x 800 (scripts/windows/test.sh): 1280 x 800 with its frame fills the work area.
  struct Case {
    int width, height;
    bool fits;
  };
  // 960 x 680 plus its frame fits, so the client area is exactly that size. 1280 x 800 does not
  // fit, so the whole outer window must match the work area instead.
  for (const Case c : {Case{960, 680, true}, Case{1280, 800, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    Events events;
    auto window = shown(main_config(c.width, c.height), events);
    const HWND handle = window->handle();
    const RECT area = work_area(handle);
    RECT outer{};
    GetWindowRect(handle, &outer);
    // Centred means the left and right margins differ by at most one pixel, which leaves room for
    // an odd leftover.
    EXPECT_LE(std::abs((outer.left - area.left) - (area.right - outer.right)), 1);
    EXPECT_LE(std::abs((outer.top - area.top) - (area.bottom - outer.bottom)), 1);
    const RECT client = window->client_rect();
    if (c.fits) {
      EXPECT_EQ(client.right, scaled(handle, c.width));
      EXPECT_EQ(client.bottom, scaled(handle, c.height));
    } else {
      EXPECT_EQ(outer.right - outer.left, area.right - area.left);
      EXPECT_EQ(outer.bottom - outer.top, area.bottom - area.top);
    }
    EXPECT_EQ(events.last_client.right, client.right);  // the view was told
    EXPECT_TRUE(IsWindowVisible(handle));
    wchar_t title[64] = {};
    GetWindowTextW(handle, title, 64);
    EXPECT_STREQ(title, L"Tessary Desktop");
  }
}

TEST(MainWindow, NeverShrinksBelowTheMinimumAndLeavesClosingToTheProgram) {
  Events events;
  auto window = shown(main_config(), events);
  const HWND handle = window->handle();
  // All below the 880 x 620 minimum; 879 x 619 is one pixel under in each dimension.
  for (const SIZE asked : {SIZE{200, 150}, SIZE{879, 619}, SIZE{1, 1}}) {
    SetWindowPos(handle, nullptr, 0, 0, asked.cx, asked.cy, SWP_NOZORDER | SWP_NOMOVE);
    pump();
    const RECT client = window->client_rect();
    EXPECT_GE(client.right, scaled(handle, 880));
    EXPECT_GE(client.bottom, scaled(handle, 620));
    EXPECT_EQ(events.last_client.right, client.right);  // the view follows
  }

  SendMessageW(handle, WM_CLOSE, 0, 0);
  EXPECT_EQ(events.close_requests, 1);  // the program decides; the window stays until told
  EXPECT_TRUE(IsWindow(handle));
  // Only destroy() ends the window: on_destroyed fires once and handle() becomes null.
  window->destroy();
  EXPECT_EQ(events.destroyed, 1);
  EXPECT_EQ(window->handle(), nullptr);
}

TEST(MainWindow, ADpiChangeTakesTheSuggestedPlaceAndIconsDrawnForTheNewDpi) {
  Events events;
  auto window = shown(main_config(960, 680), events);
  const HWND handle = window->handle();
  const UINT dpi = GetDpiForWindow(handle);
  EXPECT_EQ(icon_size(handle, ICON_SMALL).cx, GetSystemMetricsForDpi(SM_CXSMICON, dpi));
  EXPECT_EQ(icon_size(handle, ICON_BIG).cx, GetSystemMetricsForDpi(SM_CXICON, dpi));

  // Moved to a monitor at 150 %: the system suggests a place that keeps the logical size.
  RECT suggested{40, 30, 40 + 1100, 30 + 760};
  // 144 is 150 % of 96, and the suggested rectangle travels in lParam as it does with a real DPI
  // change.
  SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
  pump();
  RECT outer{};
  GetWindowRect(handle, &outer);
  // The window must take the suggested rectangle exactly, on every edge.
  EXPECT_EQ(outer.left, suggested.left);
  EXPECT_EQ(outer.top, suggested.top);
  EXPECT_EQ(outer.right, suggested.right);
  EXPECT_EQ(outer.bottom, suggested.bottom);
  EXPECT_EQ(events.last_client.right, window->client_rect().right);  // the view follows
  EXPECT_EQ(events.last_client.bottom, window->client_rect().bottom);
  // The icons are reloaded at the system icon sizes for the new DPI.
  EXPECT_EQ(icon_size(handle, ICON_SMALL).cx, GetSystemMetricsForDpi(SM_CXSMICON, 144));
  EXPECT_EQ(icon_size(handle, ICON_BIG).cx, GetSystemMetricsForDpi(SM_CXICON, 144));
}

TEST(MainWindow, ADeadlineArrivesOnceThroughTheMessageLoop) {
  Events events;
  auto window = shown(main_config(), events);
  window->start_deadline(std::chrono::milliseconds(20));
  EXPECT_EQ(events.deadlines, 0);  // not before the loop runs
  ASSERT_TRUE(testing::pump_until([&] { return events.deadlines > 0; }));
  // After the first deadline, the window is hidden and the queue is pumped for another 100 ms,
  // well past 20 ms, so a repeating deadline would show up as a second count.
  window->hide();
  EXPECT_FALSE(IsWindowVisible(window->handle()));
  const auto later = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
  testing::pump_until([&] { return std::chrono::steady_clock::now() > later; });
  EXPECT_EQ(events.deadlines, 1);
}

}  // namespace
}  // namespace tessary::framework::win32
