/*
 * Tests PageRecovery, which chooses after each page crash whether to reload or to show a message.
 * The expected actions show the message once three crashes fall within one minute, counting a
 * third at exactly 60 s, and reset() starts the count over.
 */
#include "framework/page_recovery.h"

#include <gtest/gtest.h>

namespace tessary::framework {
namespace {

using namespace std::chrono_literals;
using Action = PageRecovery::Action;

TEST(PageRecovery, ThreeDeathsWithinAMinuteShowTheMessage) {
  // Times are built from a fixed point rather than the real clock, so every run sees exactly the
  // gaps written in the cases.
  const auto start = PageRecovery::Clock::time_point{} + 1h;
  struct Case {
    const char* name;
    std::vector<std::chrono::milliseconds> deaths;  // after start
    std::vector<Action> actions;
  };
  for (const auto& c : {
           // Worked case: deaths at 0, 30 s and 60 s give Reload, Reload, ShowMessage, because 60
           // s still counts. Moving the third to 60.001 s turns it into a Reload.
           Case{"one death reloads", {0ms}, {Action::Reload}},
           Case{"three at once", {0ms, 1ms, 2ms}, {Action::Reload, Action::Reload, Action::ShowMessage}},
           Case{"the third exactly a minute after the first still counts",
                {0ms, 30s, 60s},
                {Action::Reload, Action::Reload, Action::ShowMessage}},
           Case{"the first has left the minute", {0ms, 30s, 60001ms}, {Action::Reload, Action::Reload, Action::Reload}},
           Case{"spread out, never", {0ms, 40s, 80s, 120s, 160s}, std::vector<Action>(5, Action::Reload)},
           Case{"a fourth soon after shows it again",
                {0ms, 1s, 2s, 3s},
                {Action::Reload, Action::Reload, Action::ShowMessage, Action::ShowMessage}},
       }) {
    PageRecovery recovery;
    std::vector<Action> actions;
    for (const auto after : c.deaths) actions.push_back(recovery.on_page_died(start + after));
    EXPECT_EQ(actions, c.actions) << c.name;
  }
}

TEST(PageRecovery, TryingAgainStartsTheCountAfresh) {
  const auto start = PageRecovery::Clock::time_point{} + 1h;
  PageRecovery recovery;
  recovery.on_page_died(start);
  recovery.on_page_died(start + 1s);
  EXPECT_EQ(recovery.on_page_died(start + 2s), Action::ShowMessage);
  recovery.reset();
  EXPECT_EQ(recovery.on_page_died(start + 3s), Action::Reload);
  EXPECT_EQ(recovery.on_page_died(start + 4s), Action::Reload);
  EXPECT_EQ(recovery.on_page_died(start + 5s), Action::ShowMessage);
}

}  // namespace
}  // namespace tessary::framework
