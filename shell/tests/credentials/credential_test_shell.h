/*
 * Drives the credential commands over one shared store installation with a FakeAppHandle. Each
 * call builds a request and passes it through run_command to a handler that routes by command
 * name. The reply is returned as the page would receive it. The helpers build expected JSON text,
 * and the two macros check a reply's ok flag and its exact body.
 */
#pragma once
// Calls the credential commands the way the bridge does, over one store installation, and reads the
// replies as the page receives them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app_config.h"
#include "credentials/credential_commands.h"
#include "support/command_harness.h"

namespace tessary::testing {

// "<account>.<service>" of the compiled-in names.
inline std::string credential_target() {
  return std::string(config::kCredentialAccount) + "." + std::string(config::kCredentialService);
}

class CredentialShell {
 public:
  explicit CredentialShell(std::shared_ptr<credentials::CredentialStoreInstallation> installation)
      : installation_(std::move(installation)) {}

  // Read and clear send no arguments; write sends the token under the accessToken key.
  framework::Reply read() { return call(testing::json_request("credential_read")); }
  framework::Reply write(const std::string& token) {
    return call(testing::json_request("credential_write", Json{{"accessToken", token}}));
  }
  framework::Reply clear() { return call(testing::json_request("credential_clear")); }

  framework::Reply call(framework::InvokeRequest request) {
    // Any command other than read or write is routed to clear, and the handler always reports the
    // request as handled.
    auto handler = [this](framework::InvokeRequest& request, framework::Responder& responder, framework::AppHandle&) {
      if (request.command == "credential_read") {
        credentials::credential_read(std::move(responder), installation_);
      } else if (request.command == "credential_write") {
        credentials::credential_write(std::move(request), std::move(responder), installation_);
      } else {
        credentials::credential_clear(std::move(responder), installation_);
      }
      return true;
    };
    auto outcome = testing::run_command(handler, std::move(request), app_);
    EXPECT_TRUE(outcome.reply.has_value()) << "no answer";
    // If no reply came, the EXPECT above records the failure. A rejected placeholder is then
    // returned, so later checks fail instead of crashing.
    return outcome.reply.value_or(framework::Reply{false, framework::Reply::Kind::Json, "\"(no answer)\"", {}});
  }

 private:
  std::shared_ptr<credentials::CredentialStoreInstallation> installation_;
  FakeAppHandle app_;
};

// Produces the JSON string literal with escaping. For example, hello becomes "hello", quotes
// included.
inline std::string json_text(const std::string& text) { return Json(text).dump(); }

// The rejection as the page receives it.
inline std::string error_json(const std::string& operation, const std::string& message) {
  // The comparison is textual, so key order matters: error_json("read", "x") is
  // {"message":"x","operation":"read"}.
  return R"({"message":)" + json_text(message) + R"(,"operation":")" + operation + R"("})";
}

// Binds the reply once as r_, so the expression is evaluated a single time. The do/while(0) makes
// the macro one statement.
#define EXPECT_RESOLVES(reply, json_answer) \
  do {                                      \
    const auto& r_ = (reply);               \
    EXPECT_TRUE(r_.ok) << r_.json;          \
    EXPECT_EQ(r_.json, (json_answer));      \
  } while (0)

#define EXPECT_REJECTS(reply, json_error) \
  do {                                    \
    const auto& r_ = (reply);             \
    EXPECT_FALSE(r_.ok) << r_.json;       \
    EXPECT_EQ(r_.json, (json_error));     \
  } while (0)

}  // namespace tessary::testing
