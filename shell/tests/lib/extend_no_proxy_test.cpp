#include <gtest/gtest.h>

#include <cstdlib>

#include "lib/extend_no_proxy.h"
#include "platform/environment.h"

namespace tessary {
namespace {

struct NoProxyCase {
  const char* name;
  std::optional<std::string> upper, lower;
  std::string expected;
};

class NoProxyList : public ::testing::TestWithParam<NoProxyCase> {};

TEST_P(NoProxyList, BuildsTheJoinedList) {
  const auto& c = GetParam();
  EXPECT_EQ(build_no_proxy_list(c.upper, c.lower), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NoProxyList,
    ::testing::Values(NoProxyCase{"neither", std::nullopt, std::nullopt, "127.0.0.1,localhost"},
                      NoProxyCase{"trims_and_folds", " intranet ,,INTRANET,localhost", std::nullopt,
                                  "intranet,localhost,127.0.0.1"},
                      NoProxyCase{"upper_case_localhost_kept", "LOCALHOST", std::nullopt, "LOCALHOST,127.0.0.1"},
                      NoProxyCase{"two_variables", "a,b", "b,c", "a,b,c,127.0.0.1,localhost"},
                      NoProxyCase{"commas_and_space", " , ,\t,", std::nullopt, "127.0.0.1,localhost"},
                      NoProxyCase{"port_is_not_loopback", "127.0.0.1:8080,.localhost", std::nullopt,
                                  "127.0.0.1:8080,.localhost,127.0.0.1,localhost"},
                      // U+3000 ideographic space and U+00A0 are white space; U+200B (zero width) is not.
                      NoProxyCase{"unicode_white_space", "\u3000corp\u00A0,\u200Bx", std::nullopt,
                                  "corp,\u200Bx,127.0.0.1,localhost"},
                      NoProxyCase{"inner_space_stays", "a b", std::nullopt, "a b,127.0.0.1,localhost"},
                      // Only ASCII letters fold: "Ä" and "ä" differ.
                      NoProxyCase{"non_ascii_does_not_fold", "\u00C4.example,\u00E4.example", std::nullopt,
                                  "\u00C4.example,\u00E4.example,127.0.0.1,localhost"},
                      NoProxyCase{"invalid_utf8_is_absent", std::string("a\xff"), "b", "b,127.0.0.1,localhost"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExtendNoProxy, WritesBothVariablesEveryStart) {
  ASSERT_TRUE(platform::write_environment("NO_PROXY", "Example.org"));
#ifndef _WIN32
  unsetenv("no_proxy");  // a variable of its own only where names are case-sensitive
#endif
  ASSERT_TRUE(extend_no_proxy());
  EXPECT_STREQ(std::getenv("NO_PROXY"), "Example.org,127.0.0.1,localhost");
  EXPECT_STREQ(std::getenv("no_proxy"), "Example.org,127.0.0.1,localhost");
  // A second start changes nothing but still writes both.
  ASSERT_TRUE(extend_no_proxy());
  EXPECT_STREQ(std::getenv("no_proxy"), "Example.org,127.0.0.1,localhost");
}

}  // namespace
}  // namespace tessary
