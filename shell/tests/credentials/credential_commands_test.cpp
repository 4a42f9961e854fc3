// The credential commands over an in-memory store: the rules every platform store shares.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "credential_test_shell.h"
#include "credentials/credential_error.h"
#include "in_memory_credential_store.h"
#include "lib/dispatch_command.h"

namespace tessary {
namespace {

using platform::SecretBytes;
using platform::SecretEncoding;
using platform::StoreError;
using testing::credential_target;
using testing::error_json;
using testing::json_text;
using Store = testing::InMemoryCredentialStore;
using Operation = Store::Operation;

// Concatenates piece `times` times; a count of zero or less gives an empty string. For example,
// repeat("😀", 640) yields 640 four-byte UTF-8 sequences, which are 1,280 UTF-16 code units.
std::string repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// Both overloads build SecretBytes from raw byte values, with no encoding conversion: the string
// form copies the string's bytes as they are.
SecretBytes bytes(std::initializer_list<std::uint8_t> list) { return SecretBytes(list); }
SecretBytes bytes(const std::string& text) { return SecretBytes(text.begin(), text.end()); }

class CredentialCommands : public ::testing::TestWithParam<SecretEncoding> {
 protected:
  // The installation's factory captures a copy of `store`. Copies share contents, so whatever the
  // commands write through the installation is visible through the fixture's `store`. Each test
  // runs once per SecretEncoding.
  CredentialCommands()
      : store(GetParam()),
        installation(std::make_shared<credentials::CredentialStoreInstallation>(
            [handle = store] { return std::unique_ptr<platform::CredentialStore>(std::make_unique<Store>(handle)); })),
        shell(installation) {}

  Store store;
  std::shared_ptr<credentials::CredentialStoreInstallation> installation;
  testing::CredentialShell shell;
};

// Names each instance Utf8 or Utf16Le, so a failure shows which store encoding it came from.
INSTANTIATE_TEST_SUITE_P(Encodings, CredentialCommands,
                         ::testing::Values(SecretEncoding::Utf8, SecretEncoding::Utf16Le),
                         [](const auto& info) { return info.param == SecretEncoding::Utf8 ? "Utf8" : "Utf16Le"; });

// Every candidate here is made only of ASCII or Unicode whitespace, including line and paragraph
// separators. Each is refused with the same message whatever the mix.
TEST_P(CredentialCommands, BlankTokensAreRefusedAndTouchNothing) {
  EXPECT_RESOLVES(shell.write("earlier"), "null");
  const auto before = store.secrets();
  for (const std::string& blank :
       std::vector<std::string>{"", " ", " \t \t", "\n\r\v\f", "\u3000", "\u00a0\u2028\u2029", "\u0085",
                                "\u1680\u2000\u200a\u202f\u205f", " \u3000\t"}) {
    SCOPED_TRACE(json_text(blank));
    EXPECT_REJECTS(shell.write(blank), R"({"message":"access token must not be empty","operation":"write"})");
  }
  // Only the "earlier" write reached the store; each blank token was refused before any store call
  // was made.
  EXPECT_EQ(store.write_calls(), 1);
  EXPECT_EQ(store.secrets(), before);
  EXPECT_RESOLVES(shell.read(), R"("earlier")");
}

TEST_P(CredentialCommands, TokensComeBackUntrimmedAndExact) {
  // Characters outside White_Space (zero-width space, byte order mark) are not blank.
  for (const std::string& token :
       std::vector<std::string>{" token ", "\ttab\t", "x", "\u3000wide\u3000", "mixed 日本語 😀 token",
                                std::string("with\0nul", 8), "\u200b", "\ufeff", "\"quoted\\\""}) {
    SCOPED_TRACE(json_text(token));
    // Each token is returned byte for byte. Surrounding spaces are kept, quotes and backslashes
    // survive the JSON round trip, and the embedded NUL is kept because the string is built with
    // an explicit length of 8.
    EXPECT_RESOLVES(shell.write(token), "null");
    EXPECT_RESOLVES(shell.read(), json_text(token));
  }
}

TEST_P(CredentialCommands, StoresTheTokenInTheStoresEncodingUnderTheTargetName) {
  EXPECT_RESOLVES(shell.write(" a😀"), "null");
  // Worked example for " a😀". In UTF-16LE the units 0x0020 and 0x0061 are followed by the
  // surrogate pair D83D DE00, each unit written low byte first. In UTF-8 the emoji is the four
  // bytes F0 9F 98 80.
  const auto expected = GetParam() == SecretEncoding::Utf16Le ? bytes({0x20, 0x00, 0x61, 0x00, 0x3D, 0xD8, 0x00, 0xDE})
                                                              : bytes({0x20, 0x61, 0xF0, 0x9F, 0x98, 0x80});
  EXPECT_EQ(store.secrets(), (std::map<std::string, SecretBytes>{{credential_target(), expected}}));
}

// An absent credential is not an error: reading gives null, and clearing twice in a row still
// resolves. After a write and a clear, the map is empty again.
TEST_P(CredentialCommands, NothingStoredReadsAndClearsAsNull) {
  EXPECT_RESOLVES(shell.read(), "null");
  EXPECT_RESOLVES(shell.clear(), "null");
  EXPECT_RESOLVES(shell.clear(), "null");
  EXPECT_RESOLVES(shell.write("token"), "null");
  EXPECT_RESOLVES(shell.clear(), "null");
  EXPECT_RESOLVES(shell.read(), "null");
  EXPECT_TRUE(store.secrets().empty());
}

TEST_P(CredentialCommands, ASecondWriteReplacesTheFirst) {
  EXPECT_RESOLVES(shell.write("first"), "null");
  EXPECT_RESOLVES(shell.write("second"), "null");
  EXPECT_RESOLVES(shell.read(), R"("second")");
  // All writes use the same target name, so the second write overwrites the entry instead of
  // adding one.
  EXPECT_EQ(store.secrets().size(), 1u);
}

struct LengthCase {
  const char* name;
  std::string token;
  // True when the token is within the limit and must be accepted.
  bool fits;
};

// Parameters pair every encoding with every length case, showing that the limit does not depend on
// how the store encodes.
class TokenLength : public ::testing::TestWithParam<std::tuple<SecretEncoding, LengthCase>> {};

// The limit counts UTF-16 code units (2,560 bytes as UTF-16LE), whatever the store keeps.
INSTANTIATE_TEST_SUITE_P(
    Limits, TokenLength,
    ::testing::Combine(::testing::Values(SecretEncoding::Utf8, SecretEncoding::Utf16Le),
                       ::testing::Values(LengthCase{"ascii_1280", repeat("a", 1280), true},
                                         LengthCase{"ascii_1281", repeat("a", 1281), false},
                                         LengthCase{"pairs_1280", repeat("😀", 640), true},
                                         LengthCase{"pairs_1281", repeat("😀", 640) + "a", false},
                                         LengthCase{"pairs_odd_1280", repeat("😀", 639) + "ab", true},
                                         LengthCase{"cjk_1280_of_3840_utf8_bytes", repeat("日", 1280), true},
                                         LengthCase{"spaces_around_1281", " " + repeat("a", 1279) + " ", false})),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == SecretEncoding::Utf8 ? "Utf8_" : "Utf16Le_") +
             std::get<1>(info.param).name;
    });

// Worked numbers. "pairs_odd_1280" is 639 pairs (1,278 units) plus 2 letters, which is 1,280 units
// and fits. The CJK case is 3,840 UTF-8 bytes but only 1,280 units, so it fits.
// "spaces_around_1281" is 1 + 1,279 + 1 units and is refused, so spaces are counted before any
// trimming.
TEST_P(TokenLength, LongTokensAreRefusedAndKeepTheOldCredential) {
  const auto& [encoding, length_case] = GetParam();
  // Uses its own store rather than the fixture, because the encoding comes from the tuple
  // parameter.
  Store store(encoding);
  testing::CredentialShell shell(std::make_shared<credentials::CredentialStoreInstallation>(
      [store] { return std::unique_ptr<platform::CredentialStore>(std::make_unique<Store>(store)); }));
  EXPECT_RESOLVES(shell.write("old"), "null");
  if (length_case.fits) {
    EXPECT_RESOLVES(shell.write(length_case.token), "null");
    EXPECT_RESOLVES(shell.read(), json_text(length_case.token));
  } else {
    EXPECT_REJECTS(shell.write(length_case.token),
                   error_json("write", "Value of 'secret' is longer than the platform limit of 2560 chars"));
    EXPECT_RESOLVES(shell.read(), R"("old")");
  }
}

struct StoredSecretCase {
  const char* name;
  SecretEncoding encoding;
  SecretBytes secret;
};

class StoredSecret : public ::testing::TestWithParam<StoredSecretCase> {};

// Each secret is seeded straight into the store and does not decode in the store's encoding: an
// odd UTF-16 byte count, an unpaired surrogate, or malformed UTF-8. The UTF-16 cases get the same
// UTF-8 error message.
INSTANTIATE_TEST_SUITE_P(
    NotText, StoredSecret,
    ::testing::Values(StoredSecretCase{"utf16_one_byte", SecretEncoding::Utf16Le, {0x61}},
                      StoredSecretCase{"utf16_odd_length", SecretEncoding::Utf16Le, {0x61, 0x00, 0x62}},
                      StoredSecretCase{"utf16_lone_high_surrogate", SecretEncoding::Utf16Le, {0x61, 0x00, 0x3D, 0xD8}},
                      StoredSecretCase{"utf16_lone_low_surrogate", SecretEncoding::Utf16Le, {0x00, 0xDE, 0x61, 0x00}},
                      StoredSecretCase{"utf16_high_then_letter", SecretEncoding::Utf16Le, {0x3D, 0xD8, 0x61, 0x00}},
                      StoredSecretCase{"utf8_stray_byte", SecretEncoding::Utf8, {0x61, 0xFF}},
                      StoredSecretCase{"utf8_cut_short", SecretEncoding::Utf8, {0x61, 0xE6, 0x97}},
                      StoredSecretCase{"utf8_overlong", SecretEncoding::Utf8, {0xC0, 0x80}},
                      StoredSecretCase{"utf8_surrogate", SecretEncoding::Utf8, {0xED, 0xA0, 0x80}},
                      StoredSecretCase{"utf8_beyond_unicode", SecretEncoding::Utf8, {0xF4, 0x90, 0x80, 0x80}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(StoredSecret, ReadsAsNotValidUtf8) {
  Store store(GetParam().encoding);
  // put bypasses the commands, so bytes the write path would never produce can be placed under the
  // target.
  store.put(credential_target(), GetParam().secret);
  testing::CredentialShell shell(std::make_shared<credentials::CredentialStoreInstallation>(
      [store] { return std::unique_ptr<platform::CredentialStore>(std::make_unique<Store>(store)); }));
  EXPECT_REJECTS(shell.read(), R"({"message":"Password data is not valid UTF-8","operation":"read"})");
  // Clearing still works, so the user can sign in again.
  EXPECT_RESOLVES(shell.clear(), "null");
  EXPECT_RESOLVES(shell.read(), "null");
}

// Empty secrets decode to "" rather than null. The first case ends with a 0x0000 unit that becomes
// an embedded NUL, which is why its token is built with length 6: 1 byte for 'a', 4 for the emoji
// and 1 for the NUL.
TEST(StoredSecretText, EmptyAndWellFormedSecretsDecode) {
  const struct {
    SecretEncoding encoding;
    SecretBytes secret;
    std::string token;
  } cases[] = {
      {SecretEncoding::Utf16Le, {0x61, 0x00, 0x3D, 0xD8, 0x00, 0xDE, 0x00, 0x00}, std::string("a😀\0", 6)},
      {SecretEncoding::Utf16Le, {0x00, 0x30, 0x20, 0x00}, "\u3000 "},
      {SecretEncoding::Utf8, bytes("plain"), "plain"},
      {SecretEncoding::Utf16Le, {}, ""},
      {SecretEncoding::Utf8, {}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(json_text(c.token));
    Store store(c.encoding);
    store.put(credential_target(), c.secret);
    testing::CredentialShell shell(std::make_shared<credentials::CredentialStoreInstallation>(
        [store] { return std::unique_ptr<platform::CredentialStore>(std::make_unique<Store>(store)); }));
    EXPECT_RESOLVES(shell.read(), json_text(c.token));
  }
}

// Each StoreError kind maps to its own message prefix followed by the store's text. The operation
// field names the command, so a failed Remove is reported as "clear".
TEST_P(CredentialCommands, StoreFailuresKeepTheirFamilyAndOperation) {
  const struct {
    StoreError::Kind kind;
    const char* prefix;
  } families[] = {
      {StoreError::Kind::Unavailable, "Couldn't access platform storage: "},
      {StoreError::Kind::Failed, "Platform failure: "},
  };
  for (const auto& family : families) {
    SCOPED_TRACE(family.prefix);
    const StoreError error{family.kind, "the store said no"};
    const std::string message = std::string(family.prefix) + "the store said no";
    store.fail_with(Operation::Read, error);
    store.fail_with(Operation::Write, error);
    store.fail_with(Operation::Remove, error);
    EXPECT_REJECTS(shell.read(), error_json("read", message));
    EXPECT_REJECTS(shell.write("token"), error_json("write", message));
    EXPECT_REJECTS(shell.clear(), error_json("clear", message));
    // Resets all three operations so the next family starts with no injected failure and the
    // fixture ends clean.
    store.fail_with(Operation::Read, std::nullopt);
    store.fail_with(Operation::Write, std::nullopt);
    store.fail_with(Operation::Remove, std::nullopt);
  }
}

TEST_P(CredentialCommands, AFailedWriteLeavesTheEarlierCredential) {
  EXPECT_RESOLVES(shell.write("earlier"), "null");
  store.fail_with(Operation::Write, StoreError{StoreError::Kind::Failed, "disk full"});
  EXPECT_REJECTS(shell.write("later"), error_json("write", "Platform failure: disk full"));
  EXPECT_RESOLVES(shell.read(), R"("earlier")");
}

// When the store throws, the command still answers with a rejection rather than losing the reply.
// Only the shape of the text is pinned: the "task " prefix, the quoted message at the end, and at
// least one digit somewhere between them.
TEST_P(CredentialCommands, AStoreThatThrowsAnswersTheTaskFailureText) {
  store.throw_on(Operation::Read, "broken client");
  store.throw_on(Operation::Write, "broken client");
  store.throw_on(Operation::Remove, "broken client");
  // The replies are collected in the order read, write, clear, and each command runs while all
  // three store operations throw.
  const std::pair<std::string, framework::Reply> replies[] = {
      {"read", shell.read()}, {"write", shell.write("token")}, {"clear", shell.clear()}};
  for (const auto& [operation, reply] : replies) {
    SCOPED_TRACE(operation);
    EXPECT_FALSE(reply.ok);
    const auto record = Json::parse(reply.json);
    EXPECT_EQ(record.at("operation"), operation);
    // Not a regular expression: GoogleTest's own on Windows has no character classes.
    const auto message = record.at("message").get<std::string>();
    EXPECT_THAT(message, ::testing::StartsWith("task "));
    EXPECT_THAT(message, ::testing::EndsWith(R"( panicked with message "broken client")"));
    EXPECT_NE(message.find_first_of("0123456789"), std::string::npos);
  }
}

// The factory always fails, counts its calls and sleeps so that the eight threads overlap. The
// fixed "no default store" text is reported in place of the factory's own message. Exactly one
// attempt shows that the failure is kept and never retried.
TEST(CredentialStoreInstallation, AFailedInstallationIsReportedByEveryCommandAndNeverRetried) {
  std::atomic<int> attempts = 0;
  auto installation = std::make_shared<credentials::CredentialStoreInstallation>(
      [&attempts]() -> Result<std::unique_ptr<platform::CredentialStore>> {
        ++attempts;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // let the other callers arrive meanwhile
        return fail("no client");
      });
  testing::CredentialShell shell(installation);
  const std::string text = "No default store has been set, so cannot search or create entries";
  std::vector<std::thread> callers;
  std::atomic<int> refused = 0;
  for (int i = 0; i < 8; ++i) {
    callers.emplace_back([&] {
      if (!installation->credential_store_entry("service", "account")) ++refused;
    });
  }
  for (auto& caller : callers) caller.join();
  EXPECT_EQ(refused, 8);
  EXPECT_REJECTS(shell.read(), error_json("read", text));
  EXPECT_REJECTS(shell.write("token"), error_json("write", text));
  EXPECT_REJECTS(shell.clear(), error_json("clear", text));
  // The blank rule comes before the store is needed.
  EXPECT_REJECTS(shell.write(" "), error_json("write", "access token must not be empty"));
  EXPECT_EQ(attempts, 1);
}

// Twelve commands are started: indexes 0, 3, 6 and 9 read, and the other eight write "token-<i>".
// Which write lands last is not fixed, so only the prefix is checked. Reads may see null or a
// token, so only their ok flag is checked.
TEST(CredentialStoreInstallation, InstallsOnceForConcurrentCommands) {
  std::atomic<int> installs = 0;
  Store store;
  auto installation = std::make_shared<credentials::CredentialStoreInstallation>([&installs, store] {
    ++installs;
    return std::unique_ptr<platform::CredentialStore>(std::make_unique<Store>(store));
  });
  // Several commands at once, as the page may send them: all answer, the store is installed once and
  // holds one of the written tokens.
  constexpr int kCommands = 12;
  // One slot per command. Each sink captures its own index, so replies fill their slots in
  // whatever order they arrive.
  std::vector<std::optional<framework::Reply>> replies(kCommands);
  for (int i = 0; i < kCommands; ++i) {
    framework::Responder responder(std::make_shared<framework::FunctionSink>(
        [&replies, i](framework::Reply reply) { replies[i] = std::move(reply); }));
    if (i % 3 == 0) {
      credentials::credential_read(std::move(responder), installation);
    } else {
      credentials::credential_write(
          testing::json_request("credential_write", Json{{"accessToken", "token-" + std::to_string(i)}}),
          std::move(responder), installation);
    }
  }
  // Pumps until every slot holds a reply. ASSERT stops the test here, so the dereferences below
  // never touch an empty slot.
  ASSERT_TRUE(testing::pump_until(
      [&] { return std::all_of(replies.begin(), replies.end(), [](const auto& r) { return r.has_value(); }); }));
  for (const auto& reply : replies) EXPECT_TRUE(reply->ok) << reply->json;
  EXPECT_EQ(installs, 1);
  ASSERT_EQ(store.secrets().size(), 1u);
  const auto stored = store.secrets().begin()->second;
  EXPECT_THAT(std::string(stored.begin(), stored.end()), ::testing::StartsWith("token-"));
}

// The argument rules are the framework's and are checked before any store is reached, so these go
// through the shell's real dispatch.
TEST(CredentialArguments, WriteNeedsATextAccessToken) {
  // These requests go through dispatch_command, so argument extraction happens exactly as it does
  // for the page.
  testing::FakeAppHandle app;
  const struct {
    framework::InvokeRequest request;
    std::string text;
  } cases[] = {
      {testing::json_request("credential_write"),
       "invalid args `accessToken` for command `credential_write`: command credential_write missing required key "
       "accessToken"},
      {testing::json_request("credential_write", Json::array()),
       "invalid args `accessToken` for command `credential_write`: command credential_write missing required key "
       "accessToken"},
      {testing::json_request("credential_write", Json{{"accessToken", 5}}),
       "invalid args `accessToken` for command `credential_write`: invalid type: number, expected a string"},
      {testing::json_request("credential_write", Json{{"accessToken", nullptr}}),
       "invalid args `accessToken` for command `credential_write`: invalid type: null, expected a string"},
      {framework::InvokeRequest{"credential_write", framework::RawBody{{'t'}, {}}},
       "invalid args `accessToken` for command `credential_write`: command credential_write expected a value for "
       "key accessToken but the IPC call used a bytes payload"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // handled confirms that dispatch recognised the command name before any reply is checked.
    auto outcome = testing::run_command(&dispatch_command, c.request, app);
    ASSERT_TRUE(outcome.handled);
    ASSERT_TRUE(outcome.reply);
    // Argument errors reject with the bare message as a JSON string, not the {message, operation}
    // object that store errors use.
    EXPECT_REJECTS(*outcome.reply, json_text(c.text));
  }
}

// Extra keys, a stray accessToken given to read, an array body and a plain string body are all
// ignored by commands that take no arguments. Write reads only accessToken.
TEST_P(CredentialCommands, CommandsWithoutArgumentsIgnoreWhatTheyAreGiven) {
  EXPECT_RESOLVES(shell.write("token"), "null");
  EXPECT_RESOLVES(shell.call(testing::json_request("credential_read", Json{{"accessToken", 1}, {"x", nullptr}})),
                  R"("token")");
  EXPECT_RESOLVES(shell.call(testing::json_request("credential_write", Json{{"accessToken", "next"}, {"extra", 1}})),
                  "null");
  EXPECT_RESOLVES(shell.call(testing::json_request("credential_read", Json::array())), R"("next")");
  EXPECT_RESOLVES(shell.call(testing::json_request("credential_clear", Json("text"))), "null");
  EXPECT_RESOLVES(shell.read(), "null");
}

}  // namespace
}  // namespace tessary
