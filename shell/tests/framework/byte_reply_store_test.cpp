/*
 * Tests ByteReplyStore, which keeps byte answers under tokens until each is taken once, and
 * random_token, which makes such tokens. A take removes its entry, so a second take, an unknown
 * token or the empty string gives nullopt, and clear drops everything.
 */
#include "framework/byte_reply_store.h"

#include <gtest/gtest.h>

#include <set>

#include "framework/random_token.h"

namespace tessary::framework {
namespace {

TEST(ByteReplyStore, EachAnswerIsTakenOnceByItsToken) {
  ByteReplyStore store;
  const auto first = store.stash(Bytes{1});
  const auto second = store.stash(Bytes{2, 2});
  EXPECT_NE(first, second);
  EXPECT_EQ(store.take(second), (Bytes{2, 2}));
  EXPECT_EQ(store.take(second), std::nullopt);
  EXPECT_EQ(store.take("not-a-token"), std::nullopt);
  EXPECT_EQ(store.take(""), std::nullopt);
  EXPECT_EQ(store.take(first), (Bytes{1}));
  EXPECT_EQ(store.size(), 0u);
}

TEST(ByteReplyStore, APageThatWentAwayLeavesNothingBehind) {
  ByteReplyStore store;
  const auto token = store.stash(Bytes(1024, 7));
  store.stash(Bytes{});
  store.clear();
  EXPECT_EQ(store.size(), 0u);
  EXPECT_EQ(store.take(token), std::nullopt);
}

TEST(RandomToken, HexDigitsThatDoNotRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    const auto token = random_token();
    // Each token is 64 lowercase hex digits, and no repeat may appear in 1000 draws.
    ASSERT_EQ(token.size(), 64u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
    EXPECT_TRUE(seen.insert(token).second);
  }
}

}  // namespace
}  // namespace tessary::framework
