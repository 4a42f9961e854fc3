/*
 * Tests the parsers for what the page sends with a command: parse_arguments for JSON argument
 * text, decode_base64_body for byte bodies and parse_body_headers for the header object. Each
 * returns an expected-like result, and its error() text is compared, so the wording of these
 * messages is part of what is tested. Nesting in arguments is capped at kMaxArgumentDepth, which
 * the error text gives as 64 levels.
 */
#include "framework/bridge_message.h"

#include <gtest/gtest.h>

namespace tessary::framework {
namespace {

// Gives depth opening characters, then depth closing ones; for example, nested(2, '[', ']') is
// "[[]]".
std::string nested(std::size_t depth, char open, char close) {
  return std::string(depth, open) + std::string(depth, close);
}

TEST(BridgeMessage, ArgumentsNestedTooDeepAreRefusedWithoutTouchingTheStack) {
  // Deep enough to overflow any recursive walk of the value; refused, not copied.
  for (auto [open, close] : {std::pair{'[', ']'}, std::pair{'{', '}'}}) {
    std::string text;
    if (open == '[') {
      text = nested(1'000'000, '[', ']');
    } else {
      // Each level is {"a": so the object case nests 300000 objects with 1 at the bottom.
      for (int i = 0; i < 300'000; ++i) text += "{\"a\":";
      text += "1" + std::string(300'000, '}');
    }
    auto parsed = parse_arguments(text);
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.error(), "invalid args: the command's arguments are nested deeper than 64 levels");
  }
  // Exactly the limit parses and one more fails, pinning the boundary on both sides.
  EXPECT_TRUE(parse_arguments(nested(kMaxArgumentDepth, '[', ']')));
  EXPECT_FALSE(parse_arguments(nested(kMaxArgumentDepth + 1, '[', ']')));
}

TEST(BridgeMessage, ArgumentTextThatIsNotJsonIsAParseError) {
  for (const char* text :
       {"", "{", "{\"a\":NaN}", "{\"a\":\"\\ud800\"}", "{\"a\":1e400}", "{\"a\":-1e400}", "{\"a\":1} x", "\xff"}) {
    auto parsed = parse_arguments(text);
    ASSERT_FALSE(parsed) << text;
    EXPECT_TRUE(parsed.error().starts_with("invalid args: the command's arguments are not valid JSON: ")) << text;
  }
  auto parsed = parse_arguments(R"({"rid":4294967299,"x":[1.5,"\u00e9"],"y":null})");
  ASSERT_TRUE(parsed);
  // 4294967299 is above the 32-bit range, so integers must come through whole.
  EXPECT_EQ((*parsed)["rid"], 4294967299u);
}

TEST(BridgeMessage, ByteBodiesMustBeStrictBase64) {
  EXPECT_EQ(*decode_base64_body("AQID"), (Bytes{1, 2, 3}));
  EXPECT_EQ(*decode_base64_body("AQ=="), (Bytes{1}));
  EXPECT_EQ(*decode_base64_body(""), Bytes{});
  // Missing or excess padding, data after padding, characters outside the alphabet and whitespace
  // are all refused.
  for (const char* text : {"AQ", "A===", "AQ=x", "AQI*", "AQ ID", "AQID\n", "====", "AQ==AQ=="}) {
    auto decoded = decode_base64_body(text);
    ASSERT_FALSE(decoded) << text;
    EXPECT_EQ(decoded.error(), "invalid byte body: the payload is not valid base64");
  }
}

TEST(BridgeMessage, BodyHeadersKeepTextValuesOnly) {
  // The numeric X-N value is dropped rather than failing the whole object.
  auto headers = parse_body_headers(R"({"Content-Type":"text/plain","X-N":5})");
  ASSERT_TRUE(headers);
  EXPECT_EQ(*headers, (std::map<std::string, std::string>{{"Content-Type", "text/plain"}}));
  EXPECT_FALSE(parse_body_headers("{"));
}

}  // namespace
}  // namespace tessary::framework
