#include "framework/main_thread.h"

#include <windows.h>

namespace tessary::framework {
namespace {

constexpr UINT kRunTask = WM_APP + 1;

LRESULT CALLBACK sink_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kRunTask) {
    std::unique_ptr<MainThreadTask> task(reinterpret_cast<MainThreadTask*>(lparam));
    task->run();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// A message-only window owned by the thread that starts the program: the thread's message queue is the
// task queue, so posting needs no lock of our own.
HWND create_sink() {
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = sink_procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"TessaryMainThreadTasks";
  RegisterClassW(&window_class);
  return CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         window_class.hInstance, nullptr);
}

// Created during static initialisation, which runs on the program's first (UI) thread.
const HWND sink = create_sink();

}  // namespace

void post_to_main_thread(std::unique_ptr<MainThreadTask> task) {
  // A full queue (10,000 messages) drains as the UI thread runs; wait for room rather than drop a reply.
  while (!PostMessageW(sink, kRunTask, 0, reinterpret_cast<LPARAM>(task.get()))) Sleep(1);
  static_cast<void>(task.release());  // the message owns it now
}

bool run_pending_main_thread_tasks() {
  bool ran = false;
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
    ran = true;
  }
  return ran;
}

}  // namespace tessary::framework
