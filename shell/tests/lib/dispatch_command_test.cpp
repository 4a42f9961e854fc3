#include <gtest/gtest.h>

#include <string>

#include "app_config.h"
#include "lib/dispatch_command.h"
#include "support/command_harness.h"

namespace tessary {
namespace {

TEST(MatchOwnCommand, ExactNamesOnly) {
  EXPECT_EQ(match_own_command("desktop_environment"), OwnCommand::DesktopEnvironment);
  EXPECT_EQ(match_own_command("credential_read"), OwnCommand::CredentialRead);
  EXPECT_EQ(match_own_command("credential_write"), OwnCommand::CredentialWrite);
  EXPECT_EQ(match_own_command("credential_clear"), OwnCommand::CredentialClear);
  EXPECT_EQ(match_own_command("open_paper_source_url"), OwnCommand::OpenPaperSourceUrl);
  EXPECT_EQ(match_own_command("open_paper_word_document"), OwnCommand::OpenPaperWordDocument);
  for (const char* other : {"Desktop_Environment", "desktop_environment ", "credential_reed", "", "x",
                            "open_paper_word_documents", "credential"}) {
    EXPECT_FALSE(match_own_command(other).has_value()) << other;
  }
}

// The pair of the target this test program was compiled for.
const std::string kCompiledEnvironment =
    R"({"target":")" + std::string(config::kTarget) + R"(","apiBaseUrl":")" + std::string(config::kApiOrigin) + R"("})";

TEST(DispatchCommand, DesktopEnvironmentAnswersTheTargetPairInDeclaredOrder) {
  testing::FakeAppHandle app;
  for (auto args : {Json::object(), Json{{"ignored", 1}}, Json::array()}) {
    auto outcome = testing::run_command(&dispatch_command, testing::json_request("desktop_environment", args), app);
    ASSERT_TRUE(outcome.handled);
    ASSERT_TRUE(outcome.reply);
    EXPECT_TRUE(outcome.reply->ok);
    EXPECT_EQ(outcome.reply->json, kCompiledEnvironment);
  }
}

TEST(DispatchCommand, UnknownNamesAreNotHandled) {
  testing::FakeAppHandle app;
  auto outcome = testing::run_command(&dispatch_command, testing::json_request("Desktop_Environment"), app);
  EXPECT_FALSE(outcome.handled);
  EXPECT_EQ(framework::command_not_found_text("Desktop_Environment"), "Command Desktop_Environment not found");
}

}  // namespace
}  // namespace tessary
