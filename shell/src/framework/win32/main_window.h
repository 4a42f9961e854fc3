#pragma once
// Window "main" as a Win32 window: its sizes in logical pixels scaled to the monitor's DPI (per-monitor
// v2, from the program's manifest), centred on its monitor at start, never smaller than the minimum, its
// icons drawn for its DPI, and the messages the web view must follow (size, move, focus, DPI, close).
#include <windows.h>

#include <chrono>
#include <memory>
#include <string>
#include <type_traits>

#include "base/owned.h"
#include "base/result.h"
#include "framework/context.h"

namespace tessary::framework::win32 {

class MainWindowEvents {
 public:
  virtual ~MainWindowEvents() = default;
  virtual void on_client_resized(RECT client) = 0;
  virtual void on_moved() = 0;
  virtual void on_focused() = 0;
  virtual void on_close_requested() = 0;  // the close button, Alt+F4, the taskbar
  virtual void on_session_ending() = 0;   // logging off: nothing runs after this returns
  virtual void on_destroyed() = 0;
  virtual void on_deadline() = 0;  // the time given to start_deadline() has passed
};

using Icon = Owned<std::remove_pointer_t<HICON>, DestroyIcon>;

class MainWindow {
 public:
  // Creates the window hidden; show() centres and shows it. `events` outlives the window.
  static Result<std::unique_ptr<MainWindow>> create(const WindowConfig& config, MainWindowEvents& events);
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;
  ~MainWindow();

  void show();
  void hide();
  void destroy();
  // on_deadline() follows once, after `wait` (the window's own timer, dispatched by the message loop).
  void start_deadline(std::chrono::milliseconds wait);
  HWND handle() const { return window_; }
  RECT client_rect() const;

 private:
  MainWindow(const WindowConfig& config, MainWindowEvents& events) : config_(config), events_(events) {}
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam);
  SIZE outer_size(int logical_width, int logical_height) const;
  // The program's icon at the sizes the system asks for at `dpi`, for the title bar and the taskbar.
  void set_icons(UINT dpi);

  WindowConfig config_;
  MainWindowEvents& events_;
  HWND window_ = nullptr;
  Icon small_icon_, big_icon_;
};

}  // namespace tessary::framework::win32
