/*
 * Checks the capability grant generated for the app. It covers the grant's identifier, its exact
 * command count, samples of allowed and refused commands, and the URL scope on the HTTP commands.
 * allows takes a window label and a command, and a granted command is still refused on any window
 * other than main. Matching is exact, so a different letter case or a longer name sharing a
 * prefix, such as download_and_install, is refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "app_config.h"
#include "framework/capability.h"

namespace tessary::generated {
// Declared here, so the test links against the generated definition of the grant.
const framework::CapabilityGrant& capability_grant();
}

namespace tessary::framework {
namespace {

TEST(CapabilityGrant, DesktopMainAdmitsExactlyItsCommands) {
  const auto& grant = generated::capability_grant();
  EXPECT_EQ(grant.identifier, "desktop-main");
  EXPECT_EQ(grant.commands.size(), 104u);
  for (const char* allowed : {"plugin:http|fetch", "plugin:http|fetch_read_body", "plugin:updater|download",
                              "plugin:updater|install", "plugin:dialog|save", "plugin:fs|write_file",
                              "plugin:app|version", "plugin:resources|close", "plugin:window|title"}) {
    EXPECT_TRUE(grant.allows("main", allowed)) << allowed;
    EXPECT_FALSE(grant.allows("other", allowed)) << allowed;
  }
  for (const char* refused : {"plugin:updater|download_and_install", "plugin:fs|read_file", "plugin:window|set_size",
                              "plugin:window|close", "plugin:http|Fetch", "desktop_environment", "plugin:shell|open"}) {
    EXPECT_FALSE(grant.allows("main", refused)) << refused;
  }
}

TEST(CapabilityGrant, HttpCommandsCarryTheApiScope) {
  const auto& grant = generated::capability_grant();
  for (const char* command : {"plugin:http|fetch", "plugin:http|fetch_send", "plugin:http|fetch_read_body",
                              "plugin:http|fetch_cancel", "plugin:http|fetch_cancel_body"}) {
    const auto* scope = grant.url_scope(command);
    ASSERT_NE(scope, nullptr) << command;
    ASSERT_EQ(scope->size(), 1u);
    EXPECT_EQ(scope->front(), std::string(config::kApiOrigin) + "/**");
  }
  // A command with no scope gives nullptr, not an empty list.
  EXPECT_EQ(grant.url_scope("plugin:updater|check"), nullptr);
}

}  // namespace
}  // namespace tessary::framework
