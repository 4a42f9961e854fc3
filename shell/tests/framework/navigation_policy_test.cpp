/*
 * Pins down decide_navigation and is_app_page_address against a fixed origin with a table of
 * requests. Each row gives an address, the frame kind, whether the user made a gesture, whether it
 * came from a link, whether it asks for a new window, and the decision expected. By these rows, an
 * address belongs to the app only when it begins with the origin followed by a slash.
 */
#include "framework/navigation_policy.h"

#include <gtest/gtest.h>

namespace tessary::framework {
namespace {

// The origin has no trailing slash; app pages lie beneath it, so the bare origin is not one of
// them.
constexpr std::string_view kOrigin = "tessary://localhost";
using D = NavigationDecision;
using F = NavigationFrame;

// The rows show the following. App pages are allowed in any frame. about:blank is allowed only
// outside a known top frame and never in a new window. Any other address opens in the browser only
// with both a gesture and a link. Blob URLs of the app origin download whenever a link asks. The
// empty address is cancelled even with a gesture and a link.
TEST(NavigationPolicy, WindowMainNeverLeavesTheAppOrigin) {
  struct Case {
    const char* address;
    F frame;
    bool gesture, link, new_window;
    D decision;
  };
  // clang-format off
  for (const auto& c : {
    // The app's own pages, whoever asks.
    Case{"tessary://localhost/",                F::Top,     false, false, false, D::Allow},
    Case{"tessary://localhost/index.html#/x",   F::Unknown, true,  true,  false, D::Allow},
    Case{"tessary://localhost/chat",            F::Sub,     false, false, false, D::Allow},
    // Look-alikes of the origin are other origins.
    Case{"tessary://localhost",                 F::Top,     false, false, false, D::Cancel},
    Case{"tessary://localhost.evil.example/",   F::Top,     true,  true,  false, D::OpenInBrowser},
    Case{"tessary://localhost.evil.example/",   F::Top,     false, false, false, D::Cancel},
    Case{"tessary://localhostx/",               F::Top,     false, false, false, D::Cancel},
    // A subframe may start blank; a top frame may not (where the toolkit says which it is).
    Case{"about:blank",                         F::Sub,     false, false, false, D::Allow},
    Case{"about:blank",                         F::Unknown, false, false, false, D::Allow},
    Case{"about:blank",                         F::Top,     false, false, false, D::Cancel},
    Case{"about:srcdoc",                        F::Sub,     false, false, false, D::Cancel},
    // Links out: the browser, only for the user's own click.
    Case{"https://example.org/paper",           F::Top,     true,  true,  false, D::OpenInBrowser},
    Case{"https://example.org/paper",           F::Top,     false, true,  false, D::Cancel},
    Case{"https://example.org/paper",           F::Top,     true,  false, false, D::Cancel},
    Case{"https://example.org/paper",           F::Top,     false, false, false, D::Cancel},
    Case{"https://example.org/paper",           F::Unknown, true,  true,  true,  D::OpenInBrowser},
    Case{"https://example.org/paper",           F::Unknown, false, false, true,  D::Cancel},
    Case{"mailto:someone@example.org",          F::Top,     true,  true,  false, D::OpenInBrowser},
    // New windows never open, not even on the app's own pages.
    Case{"tessary://localhost/",                F::Unknown, true,  true,  true,  D::OpenInBrowser},
    Case{"tessary://localhost/",                F::Unknown, false, false, true,  D::Cancel},
    Case{"about:blank",                         F::Unknown, false, false, true,  D::Cancel},
    // Files the page made itself are downloaded, gesture or not; nobody else's.
    Case{"blob:tessary://localhost/0b7c-11",    F::Top,     false, true,  false, D::Download},
    Case{"blob:tessary://localhost/0b7c-11",    F::Top,     true,  true,  true,  D::Download},
    Case{"blob:tessary://localhost/0b7c-11",    F::Top,     false, false, false, D::Cancel},
    Case{"blob:https://example.org/0b7c-11",    F::Top,     false, true,  false, D::Cancel},
    Case{"blob:tessary://localhost.evil/1",     F::Top,     false, true,  false, D::Cancel},
    // No address at all.
    Case{"",                                    F::Top,     true,  true,  false, D::Cancel},
  }) {
    // clang-format on
    const NavigationRequest request{c.address, c.frame, c.gesture, c.link, c.new_window};
    // The message prints every field, since a failing row of the braced list is otherwise not
    // identified.
    EXPECT_EQ(decide_navigation(request, kOrigin), c.decision)
        << c.address << " frame=" << static_cast<int>(c.frame) << " gesture=" << c.gesture << " link=" << c.link
        << " new_window=" << c.new_window;
  }
}

// Case and port matter: an upper-case scheme or an added :8080 make another origin.
TEST(NavigationPolicy, AppPagesAreThoseUnderTheOriginsRoot) {
  EXPECT_TRUE(is_app_page_address("tessary://localhost/", kOrigin));
  EXPECT_TRUE(is_app_page_address("tessary://localhost/a?b", kOrigin));
  EXPECT_FALSE(is_app_page_address("tessary://localhost", kOrigin));
  EXPECT_FALSE(is_app_page_address("tessary://localhost.evil.example/", kOrigin));
  EXPECT_FALSE(is_app_page_address("tessary://localhost:8080/", kOrigin));
  EXPECT_FALSE(is_app_page_address("TESSARY://localhost/", kOrigin));
  EXPECT_FALSE(is_app_page_address("", kOrigin));
}

}  // namespace
}  // namespace tessary::framework
