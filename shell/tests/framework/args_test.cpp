/*
 * Tests the argument readers read_string, read_u64 and read_optional_string and the exact text of
 * their errors. Each error has the form "invalid args `key` for command `name`: reason", where
 * plugin commands are named by their part after '|'.
 */
#include <gtest/gtest.h>

#include "framework/args.h"

namespace tessary::framework {
namespace {

// Builds a request whose arguments are Json, unlike the raw-body request built below.
InvokeRequest json(std::string command, Json args) { return {std::move(command), std::move(args)}; }

TEST(ReadArgs, FrameworkTexts) {
  auto missing = read_string(json("credential_write", Json::object()), "accessToken");
  EXPECT_EQ(missing.error(),
            "invalid args `accessToken` for command `credential_write`: command credential_write missing required "
            "key accessToken");

  // A number where a string is expected names the type it found.
  auto wrong = read_string(json("open_paper_source_url", {{"url", 5}}), "url");
  EXPECT_EQ(wrong.error(),
            "invalid args `url` for command `open_paper_source_url`: invalid type: number, expected a string");

  // An explicit null is a wrong type, not a missing key.
  auto null_value = read_string(json("credential_write", {{"accessToken", nullptr}}), "accessToken");
  EXPECT_EQ(null_value.error(),
            "invalid args `accessToken` for command `credential_write`: invalid type: null, expected a string");

  // A raw body has no keys to read, so the error names the bytes payload.
  InvokeRequest raw{"credential_write", RawBody{{1, 2, 3}, {}}};
  EXPECT_EQ(read_string(raw, "accessToken").error(),
            "invalid args `accessToken` for command `credential_write`: command credential_write expected a value "
            "for key accessToken but the IPC call used a bytes payload");

  // Arguments that are not an object have no keys.
  EXPECT_EQ(read_string(json("credential_write", Json::array({1})), "accessToken").error(), missing.error());
}

TEST(ReadArgs, PluginCommandsUseTheirShortName) {
  // "plugin:resources|close" is reported as "close", and a negative number is refused for an
  // unsigned read.
  auto rid = read_u64(json("plugin:resources|close", {{"rid", -1}}), "rid");
  EXPECT_EQ(rid.error(),
            "invalid args `rid` for command `close`: invalid type: number, expected a non-negative integer");
  EXPECT_EQ(*read_u64(json("plugin:resources|close", {{"rid", 7}}), "rid"), 7u);
}

TEST(ReadArgs, OptionalMembers) {
  // Absent and null both give an empty inner optional with a successful read. A value of the wrong
  // type fails the read itself.
  EXPECT_FALSE(read_optional_string(json("c", Json::object()), "proxy")->has_value());
  EXPECT_FALSE(read_optional_string(json("c", {{"proxy", nullptr}}), "proxy")->has_value());
  EXPECT_EQ(**read_optional_string(json("c", {{"proxy", "x"}}), "proxy"), "x");
  EXPECT_FALSE(read_optional_string(json("c", {{"proxy", 1}}), "proxy"));
}

}  // namespace
}  // namespace tessary::framework
