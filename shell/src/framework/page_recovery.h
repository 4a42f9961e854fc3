#pragma once
// What the host does when the page's process dies: load the page again (it keeps drafts and layout in
// its storage, so little is lost), unless it keeps dying, when the user gets a message instead of an
// endless loop of reloads. Time is given, so the policy is tested without waiting.
#include <chrono>
#include <deque>

namespace tessary::framework {

// The message, the same on every toolkit.
inline constexpr const char* kPageDiedTitle = "页面多次意外停止运行";
inline constexpr const char* kPageDiedDetail = "显示页面的进程在短时间内反复退出。可以再试一次，或退出程序后重新打开。";
inline constexpr const char* kPageDiedQuit = "退出";
inline constexpr const char* kPageDiedReload = "重新加载";

class PageRecovery {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr int kMaxDeaths = 3;
  static constexpr std::chrono::seconds kWindow{60};

  enum class Action { Reload, ShowMessage };

  // One death of the page's process at `now` (a monotonic time).
  Action on_page_died(Clock::time_point now);
  // The user chose to try again: the count starts afresh.
  void reset() { deaths_.clear(); }

 private:
  std::deque<Clock::time_point> deaths_;
};

}  // namespace tessary::framework
