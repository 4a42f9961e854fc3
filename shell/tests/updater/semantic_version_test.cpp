/*
 * Tests semantic version parsing, spelling back and ranking. Each valid text must come back
 * unchanged from to_string after parse, and each invalid text must fail with an error that quotes
 * it. compare_precedence is checked against a hand-ordered list by comparing every pair of
 * positions. The helper v reports a parse failure as a test failure instead of aborting, so the
 * later checks still run on a default version.
 */
#include "semantic_version.h"

#include <gtest/gtest.h>

#include <vector>

namespace tessary::updater {
namespace {

// Parses a fixture text. On failure the offending text is reported and a default-constructed
// version is returned, so the test goes on instead of dereferencing a failed result.
SemanticVersion v(const char* text) {
  auto parsed = SemanticVersion::parse(text);
  EXPECT_TRUE(parsed.ok()) << text;
  return parsed.ok() ? *parsed : SemanticVersion{};
}

class ValidVersion : public ::testing::TestWithParam<const char*> {};
// Round trip: to_string must reproduce the input exactly. The inputs include hyphen-only
// identifiers, mixed-case build metadata and a major number wider than 64 bits.
TEST_P(ValidVersion, ParsesAndSpellsBack) { EXPECT_EQ(v(GetParam()).to_string(), GetParam()); }
INSTANTIATE_TEST_SUITE_P(Texts, ValidVersion,
                         ::testing::Values("0.0.0", "0.1.48", "1.2.3", "10.20.30", "1.0.0-alpha", "1.0.0-alpha.1",
                                           "1.0.0-0.3.7", "1.0.0-x.7.z.92", "1.0.0-x-y-z.--", "1.0.0+20130313144700",
                                           "1.0.0-beta+exp.sha.5114f85", "1.0.0+21AF26D3---117B344092BD",
                                           "99999999999999999999999.0.0", "1.0.0-rc.1+build.0001"));

class InvalidVersion : public ::testing::TestWithParam<const char*> {};
TEST_P(InvalidVersion, IsRefusedWithItsText) {
  auto parsed = SemanticVersion::parse(GetParam());
  ASSERT_FALSE(parsed.ok());
  // The refusal quotes the exact input, so surrounding spaces in " 1.2.3" and "1.2.3 " show up
  // inside the quotes.
  EXPECT_EQ(parsed.error(), "\"" + std::string(GetParam()) + "\" is not a semantic version");
}
// Refused forms include fewer or more than three core numbers, leading zeros in core numbers or
// numeric pre-release identifiers, empty identifiers, a separator with nothing after it, a 'v'
// prefix, signs, surrounding spaces, characters other than ASCII letters, digits and hyphen, and a
// second plus sign.
INSTANTIATE_TEST_SUITE_P(Texts, InvalidVersion,
                         ::testing::Values("", "1", "1.2", "1.2.3.4", "v1.2.3", "01.2.3", "1.02.3", "1.2.03", " 1.2.3",
                                           "1.2.3 ", "1.2.3-", "1.2.3+", "1.2.3-01", "1.2.3-rc..1", "1.2.3-rc.1+",
                                           "1.2.3+build..1", "1.2.3-rc_1", "-1.2.3", "1.2.-3", "a.b.c", "1.2.3-é",
                                           "1.2.3+x+y"));

// Each version ranks strictly below the next.
TEST(Precedence, FollowsTheOrderOfSemanticVersioning) {
  // Strictly ascending. The last entry is one more than the largest 64-bit unsigned value, so
  // ranking must hold for a major number that does not fit in 64 bits.
  const std::vector<const char*> ascending = {"0.1.9",
                                              "0.1.47",
                                              "0.1.48-0",
                                              "0.1.48-alpha",
                                              "0.1.48-alpha.1",
                                              "0.1.48-alpha.beta",
                                              "0.1.48-beta",
                                              "0.1.48-beta.2",
                                              "0.1.48-beta.11",
                                              "0.1.48-rc.1",
                                              "0.1.48",
                                              "0.1.49-rc.1",
                                              "0.1.49",
                                              "0.1.100",
                                              "0.2.0",
                                              "1.0.0",
                                              "2.0.0",
                                              "10.0.0",
                                              "18446744073709551616.0.0"};
  // Every ordered pair is compared, and the result must equal i <=> j. For example, 0.1.48-rc.1 at
  // 9 against 0.1.48 at 10 gives less, and 0.1.48-beta.2 at 7 ranks below beta.11 at 8 because
  // numeric identifiers compare as numbers, not as text.
  for (std::size_t i = 0; i < ascending.size(); ++i) {
    for (std::size_t j = 0; j < ascending.size(); ++j) {
      EXPECT_EQ(compare_precedence(v(ascending[i]), v(ascending[j])), i <=> j)
          << ascending[i] << " vs " << ascending[j];
    }
  }
}

// Text after the plus sign plays no part in ranking, even when the two builds differ.
TEST(Precedence, IgnoresBuildMetadata) {
  EXPECT_EQ(compare_precedence(v("0.1.48+build.7"), v("0.1.48")), std::strong_ordering::equal);
  EXPECT_EQ(compare_precedence(v("0.1.48-rc.1+a"), v("0.1.48-rc.1+b")), std::strong_ordering::equal);
}

}  // namespace
}  // namespace tessary::updater
