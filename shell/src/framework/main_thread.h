#pragma once
// The way back to the UI thread, where every reply is delivered (the web view is single-threaded). Each
// toolkit implements it once: the GLib main context on Linux, the thread's message queue on Windows.
#include <memory>

namespace tessary::framework {

class MainThreadTask {
 public:
  virtual ~MainThreadTask() = default;
  virtual void run() = 0;
};

// Queues `task` to run later on the UI thread, in the order posted; callable from any thread.
void post_to_main_thread(std::unique_ptr<MainThreadTask> task);

// Runs what is waiting on the UI thread without blocking; answers whether anything ran. For loops that
// wait for an answer outside the toolkit's own main loop (tests, shutdown).
bool run_pending_main_thread_tasks();

}  // namespace tessary::framework
