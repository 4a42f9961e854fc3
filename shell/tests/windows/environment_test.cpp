/*
 * Checks the environment helpers on Windows. A value written with write_environment reads back as
 * the same UTF-8 text, Chinese included, under any letter case of its name, and the C runtime's
 * getenv sees it too. A variable that was never set reads as absent, and so does one whose UTF-16
 * holds a lone surrogate.
 */
#include "platform/environment.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace tessary::platform {
namespace {

TEST(Environment, RoundTripsUnicodeAndIgnoresTheCaseOfNames) {
  ASSERT_TRUE(write_environment("TESSARY_TEST_VARIABLE", "intranet,内网.example,localhost"));
  EXPECT_EQ(read_unicode_environment("TESSARY_TEST_VARIABLE"), "intranet,内网.example,localhost");
  EXPECT_EQ(read_unicode_environment("tessary_test_variable"), "intranet,内网.example,localhost");
  // Only the first eight ASCII bytes are compared, because getenv returns text in the ANSI code
  // page.
  EXPECT_EQ(std::string(std::getenv("TESSARY_TEST_VARIABLE")).substr(0, 8), "intranet") << "the C runtime sees it";
}

TEST(Environment, TreatsAbsentAndBrokenValuesAsAbsent) {
  EXPECT_EQ(read_unicode_environment("TESSARY_TEST_NEVER_SET"), std::nullopt);
  const wchar_t lone_surrogate[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
  ASSERT_TRUE(SetEnvironmentVariableW(L"TESSARY_TEST_BROKEN", lone_surrogate));
  EXPECT_EQ(read_unicode_environment("TESSARY_TEST_BROKEN"), std::nullopt);
}

}  // namespace
}  // namespace tessary::platform
