/*
 * Makes the Win32 window "main". create registers the class (an existing registration is
 * accepted), creates the window hidden, and passes the object as the creation parameter. The
 * static procedure binds the HWND to that object at WM_NCCREATE through GWLP_USERDATA, then
 * forwards each later message to handle_message. handle_message turns size, move, focus, close,
 * session end, destroy and the deadline timer into MainWindowEvents calls. Configured sizes are
 * logical pixels, scaled by outer_size to the window's DPI. WM_DESTROY unbinds the object and
 * clears window_, so hide, start_deadline, destroy and client_rect then do nothing.
 */
#include "main_window.h"

#include "platform/windows/handle.h"
#include "platform/windows/wide_text.h"

namespace tessary::framework::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"TessaryMainWindow";
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
constexpr DWORD kExtendedStyle = 0;
// The timer's id, which lets WM_TIMER tell the deadline apart from any other timer the window
// gets.
constexpr UINT_PTR kDeadlineTimer = 1;

// The program's icon is resource 1 (the resource script), drawn at the size `metric` has at `dpi`.
Icon program_icon(int metric_x, int metric_y, UINT dpi) {
  return Icon(static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                            GetSystemMetricsForDpi(metric_x, dpi),
                                            GetSystemMetricsForDpi(metric_y, dpi), LR_DEFAULTCOLOR)));
}

}  // namespace

Result<std::unique_ptr<MainWindow>> MainWindow::create(const WindowConfig& config, MainWindowEvents& events) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &MainWindow::procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  window_class.lpszClassName = kWindowClass;
  // A second create in the same process finds the class already registered, and that is not a
  // failure.
  if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return fail("cannot register window \"main\": " + platform::windows::system_message(GetLastError()));
  }
  // The object is passed as the last argument of CreateWindowExW so that WM_NCCREATE can bind it.
  // If creation fails, unique_ptr frees it on return.
  std::unique_ptr<MainWindow> window(new MainWindow(config, events));
  const auto title = platform::windows::to_wide(config.title);
  // There is no WS_VISIBLE in kStyle, so the window stays hidden until show().
  window->window_ =
      CreateWindowExW(kExtendedStyle, kWindowClass, title.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, nullptr, nullptr, window_class.hInstance, window.get());
  if (!window->window_) {
    return fail("cannot create window \"main\": " + platform::windows::system_message(GetLastError()));
  }
  // The icons are drawn for the DPI of the monitor the window was placed on.
  window->set_icons(GetDpiForWindow(window->window_));
  return window;
}

MainWindow::~MainWindow() { destroy(); }

void MainWindow::set_icons(UINT dpi) {
  // The window keeps using the old icons until told of the new ones: those are freed only after.
  auto small_icon = program_icon(SM_CXSMICON, SM_CYSMICON, dpi);
  auto big_icon = program_icon(SM_CXICON, SM_CYICON, dpi);
  SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon.get()));
  SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon.get()));
  small_icon_ = std::move(small_icon);
  big_icon_ = std::move(big_icon);
}

void MainWindow::hide() {
  if (window_) ShowWindow(window_, SW_HIDE);
}

void MainWindow::start_deadline(std::chrono::milliseconds wait) {
  // SetTimer with the same id replaces a pending timer, so calling this again restarts the wait.
  if (window_) SetTimer(window_, kDeadlineTimer, static_cast<UINT>(wait.count()), nullptr);
}

void MainWindow::destroy() {
  if (!window_) return;
  const HWND window = window_;
  // The destructor also calls destroy. After WM_DESTROY has cleared window_, that second call
  // returns at once.
  DestroyWindow(window);  // WM_DESTROY clears window_
}

// The outer size of a window whose client area is `logical` pixels at this window's DPI.
SIZE MainWindow::outer_size(int logical_width, int logical_height) const {
  const UINT dpi = window_ ? GetDpiForWindow(window_) : USER_DEFAULT_SCREEN_DPI;
  // MulDiv scales and rounds: 800 logical pixels at 144 DPI become 800 * 144 / 96 = 1200.
  // AdjustWindowRectExForDpi then adds the frame and title bar for that DPI.
  RECT rect{0, 0, MulDiv(logical_width, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI),
            MulDiv(logical_height, static_cast<int>(dpi), USER_DEFAULT_SCREEN_DPI)};
  AdjustWindowRectExForDpi(&rect, kStyle, FALSE, kExtendedStyle, dpi);
  return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void MainWindow::show() {
  // Centred on the monitor the window was placed on, within its work area (the taskbar excluded).
  const SIZE size = outer_size(config_.width, config_.height);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  // MONITOR_DEFAULTTOPRIMARY picks the primary monitor when the window lies on none.
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcWork;
  // The window is clamped to the work area. An outer width of 1400 in a 1280-pixel work area
  // becomes 1280, which leaves a centring offset of 0.
  const int width = std::min<int>(size.cx, area.right - area.left);
  const int height = std::min<int>(size.cy, area.bottom - area.top);
  int x = area.left, y = area.top;
  if (config_.centered) {
    // With a work area 1920 wide and a window 1200 wide, x is area.left + 360.
    x += (area.right - area.left - width) / 2;
    y += (area.bottom - area.top - height) / 2;
  }
  SetWindowPos(window_, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindow(window_, SW_SHOWNORMAL);
  UpdateWindow(window_);
  SetForegroundWindow(window_);
}

RECT MainWindow::client_rect() const {
  RECT rect{};
  if (window_) GetClientRect(window_, &rect);
  return rect;
}

LRESULT CALLBACK MainWindow::procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // WM_NCCREATE comes before CreateWindowExW returns. Messages sent even earlier find no object
  // yet and go to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    // window_ is set here because create has not yet stored it, and handle_message uses window_
    // for the messages that follow.
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return self ? self->handle_message(message, wparam, lparam) : DefWindowProcW(window, message, wparam, lparam);
}

LRESULT MainWindow::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_GETMINMAXINFO: {
      // The minimum is recomputed on every request, so it follows the current DPI.
      const SIZE minimum = outer_size(config_.min_width, config_.min_height);
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      info->ptMinTrackSize = POINT{minimum.cx, minimum.cy};
      return 0;
    }
    case WM_DPICHANGED: {
      // The system's suggestion keeps the window's logical size on the new monitor.
      set_icons(LOWORD(wparam));
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                   suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_TIMER:
      if (wparam != kDeadlineTimer) break;
      // The timer is killed before the event, so on_deadline fires only once per start_deadline.
      KillTimer(window_, kDeadlineTimer);
      events_.on_deadline();
      return 0;
    case WM_SIZE:
      // Minimizing gives a 0 by 0 client area, which is not passed on.
      if (wparam != SIZE_MINIMIZED) events_.on_client_resized(client_rect());
      return 0;
    case WM_MOVE: events_.on_moved(); return 0;
    case WM_SETFOCUS: events_.on_focused(); return 0;
    case WM_CLOSE: events_.on_close_requested(); return 0;
    case WM_ENDSESSION:
      // A nonzero wparam means the session really ends. Zero means the end was cancelled.
      if (wparam) events_.on_session_ending();
      return 0;
    case WM_DESTROY: {
      // Unbinding first sends every later message, such as WM_NCDESTROY, to DefWindowProcW.
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      events_.on_destroyed();
      return 0;
    }
    default: break;
  }
  return DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace tessary::framework::win32
