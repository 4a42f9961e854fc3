/*
 * Counts page deaths within a sliding 60-second window: two in a row reload, the third within the
 * window asks the user instead.
 */
#include "framework/page_recovery.h"

namespace tessary::framework {

PageRecovery::Action PageRecovery::on_page_died(Clock::time_point now) {
  while (!deaths_.empty() && now - deaths_.front() > kWindow) deaths_.pop_front();
  deaths_.push_back(now);
  return deaths_.size() >= static_cast<std::size_t>(kMaxDeaths) ? Action::ShowMessage : Action::Reload;
}

}  // namespace tessary::framework
