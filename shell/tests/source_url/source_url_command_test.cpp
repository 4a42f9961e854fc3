#include <gtest/gtest.h>

#include "lib/dispatch_command.h"
#include "support/command_harness.h"

namespace tessary {
namespace {

using testing::FakeAppHandle;
using testing::json_request;
using testing::run_command;

Json rejection(const testing::CommandOutcome& outcome) {
  EXPECT_TRUE(outcome.handled);
  EXPECT_TRUE(outcome.reply.has_value());
  EXPECT_FALSE(outcome.reply->ok);
  return Json::parse(outcome.reply->json);
}

TEST(OpenPaperSourceUrl, RefusesAnInvalidAddressBeforeAnythingIsOpened) {
  FakeAppHandle app;
  for (const char* url : {"file:///etc/passwd", "https://user:pw@example.org/", "https://example.org/a\\b", ""}) {
    const auto outcome = run_command(&dispatch_command, json_request("open_paper_source_url", {{"url", url}}), app);
    EXPECT_EQ(rejection(outcome), (Json{{"code", "invalid_source_url"}, {"message", "来源链接无效，无法打开。"}}))
        << url;
  }
}

TEST(OpenPaperSourceUrl, AMissingOrMistypedArgumentGetsTheFrameworkText) {
  FakeAppHandle app;
  const auto outcome = run_command(&dispatch_command, json_request("open_paper_source_url", {{"url", 3}}), app);
  EXPECT_EQ(rejection(outcome),
            "invalid args `url` for command `open_paper_source_url`: invalid type: number, expected a string");
}

}  // namespace
}  // namespace tessary
