// TLS through Schannel. Left alone, Schannel under Wine accepts a server nobody vouches for, so these tests
// give the plugin the authority of the servers that scripts/windows/test.sh starts: one certificate that
// authority issued for "localhost", one that vouches for itself. With an authority given, libcurl checks the
// chain and the name itself.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../http/http_harness.h"
#include "platform/environment.h"
#include "platform/files.h"

namespace tessary::testing {
namespace {

using ::testing::HasSubstr;

std::string required(const char* name) {
  auto value = platform::read_unicode_environment(name);
  return value ? *value : std::string();
}

class SchannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    issued = required("TESSARY_TLS_ISSUED_ORIGIN");
    stranger = required("TESSARY_TLS_STRANGER_ORIGIN");
    const auto authority_file = required("TESSARY_TLS_AUTHORITY");
    ASSERT_FALSE(issued.empty() || stranger.empty() || authority_file.empty())
        << "scripts/windows/test.sh starts the TLS servers and names them in the environment";
    auto pem = platform::read_small_file(authority_file, 1 << 20);
    ASSERT_TRUE(pem && *pem) << authority_file;
    authority = **pem;
    // The same server by its address: the issued certificate names "localhost" only.
    by_address = "https://127.0.0.1:" + issued.substr(issued.rfind(':') + 1);
  }
  HttpHarness with_authority() {
    return HttpHarness({issued + "/**", stranger + "/**", by_address + "/**"}, "", HttpOptions{authority});
  }
  std::string issued, stranger, by_address, authority;
};

TEST_F(SchannelTest, AServerTheAuthorityVouchesForAnswers) {
  auto http = with_authority();
  auto sent = http.send(HttpHarness::get(issued + "/"));
  ASSERT_TRUE(sent.ok) << sent.error;
  EXPECT_EQ(sent.head["status"], 200);
  // The test server keeps the connection after its page; the head is the proof.
  EXPECT_EQ(http.call("fetch_cancel_body", {{"rid", sent.response_rid()}}).json, "null");
}

TEST_F(SchannelTest, AServerThatVouchesForItselfIsRefused) {
  auto http = with_authority();
  auto sent = http.send(HttpHarness::get(stranger + "/"));
  EXPECT_FALSE(sent.ok);
  EXPECT_THAT(sent.error, HasSubstr("error sending request for url (" + stranger + "/)"));
}

TEST_F(SchannelTest, ACertificateForAnotherNameIsRefused) {
  auto http = with_authority();
  auto sent = http.send(HttpHarness::get(by_address + "/"));
  EXPECT_FALSE(sent.ok);
}

}  // namespace
}  // namespace tessary::testing
