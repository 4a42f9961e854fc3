// Window "main" as a real window on Wine's display: its first size and its minimum.
#include "framework/win32/main_window.h"

#include <gtest/gtest.h>

namespace tessary::framework::win32 {
namespace {

struct Events final : MainWindowEvents {
  void on_client_resized(RECT client) override { last_client = client; }
  void on_moved() override {}
  void on_focused() override {}
  void on_close_requested() override { ++close_requests; }
  void on_session_ending() override {}
  void on_destroyed() override { ++destroyed; }
  RECT last_client{};
  int close_requests = 0, destroyed = 0;
};

WindowConfig main_config() {
  WindowConfig config;
  config.label = "main";
  config.title = "Tessary Desktop";
  config.width = 1280;
  config.height = 800;
  config.min_width = 880;
  config.min_height = 620;
  config.centered = true;
  return config;
}

void pump() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

TEST(MainWindow, OpensAtItsSizeAndNeverShrinksBelowTheMinimum) {
  Events events;
  auto created = MainWindow::create(main_config(), events);
  ASSERT_TRUE(created) << created.error();
  auto window = std::move(created).value();
  window->show();
  pump();
  const UINT dpi = GetDpiForWindow(window->handle());
  const auto scaled = [dpi](int logical) { return MulDiv(logical, static_cast<int>(dpi), 96); };
  // The display is 1280 x 800 (scripts/windows/test.sh): the window fits into its work area.
  RECT client = window->client_rect();
  EXPECT_GT(client.right, scaled(880));
  EXPECT_GT(client.bottom, scaled(620));

  wchar_t title[64] = {};
  GetWindowTextW(window->handle(), title, 64);
  EXPECT_STREQ(title, L"Tessary Desktop");

  for (const SIZE asked : {SIZE{200, 150}, SIZE{879, 619}, SIZE{1, 1}}) {
    SetWindowPos(window->handle(), nullptr, 0, 0, asked.cx, asked.cy, SWP_NOZORDER | SWP_NOMOVE);
    pump();
    client = window->client_rect();
    EXPECT_GE(client.right, scaled(880));
    EXPECT_GE(client.bottom, scaled(620));
    EXPECT_EQ(events.last_client.right, client.right);  // the view follows
  }

  SendMessageW(window->handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(events.close_requests, 1);  // the program decides; the window stays until told
  EXPECT_TRUE(IsWindow(window->handle()));
  window->destroy();
  EXPECT_EQ(events.destroyed, 1);
  EXPECT_EQ(window->handle(), nullptr);
}

}  // namespace
}  // namespace tessary::framework::win32
