// The credential commands against a real Secret Service. Registered with ctest to run under
// scripts/with-test-keyring.sh (a throw-away gnome-keyring on a private bus), never against the
// keyring of whoever runs them: each suite checks TESSARY_TEST_KEYRING first.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <libsecret/secret.h>

#include <cstdlib>
#include <map>

#include "base/gobject_ptr.h"
#include "credential_test_shell.h"
#include "lib/dispatch_command.h"

namespace tessary {
namespace {

using testing::error_json;
using testing::json_text;
using ::testing::StartsWith;

// True only when TESSARY_TEST_KEYRING is set and equals state exactly. An unset variable never
// matches, so every suite that checks it skips.
bool keyring_is(const char* state) {
  const char* value = std::getenv("TESSARY_TEST_KEYRING");
  return value && std::string(value) == state;
}

// The shell's own dispatch, with the process's store: exactly what the page reaches.
class ShellCommands {
 public:
  framework::Reply read() { return call(testing::json_request("credential_read")); }
  framework::Reply write(const std::string& token) {
    return call(testing::json_request("credential_write", Json{{"accessToken", token}}));
  }
  framework::Reply clear() { return call(testing::json_request("credential_clear")); }

 private:
  // Runs the shell's dispatch_command with a 30-second limit and records a non-fatal failure if
  // the command is not handled or never answers. In that case it returns a failed Json reply whose
  // text is "(no answer)", so the caller's own assertion fails with readable text instead of
  // reading an empty optional.
  framework::Reply call(framework::InvokeRequest request) {
    auto outcome = testing::run_command(&dispatch_command, std::move(request), app_, std::chrono::seconds(30));
    EXPECT_TRUE(outcome.handled);
    EXPECT_TRUE(outcome.reply.has_value()) << "no answer";
    return outcome.reply.value_or(framework::Reply{false, framework::Reply::Kind::Json, "\"(no answer)\"", {}});
  }
  // One fake app handle serves every command sent through this helper.
  testing::FakeAppHandle app_;
};

// What the keyring holds under the credential's attributes, looked at with libsecret directly.
struct KeyringItem {
  // D-Bus object path of the item, which shows the collection it lives in.
  std::string path;
  std::string label;
  std::map<std::string, std::string> attributes;
  std::string secret;
  // MIME type stored with the secret. It stays empty when the item's secret was not loaded.
  std::string content_type;
};

// Opens a session so that secrets can be loaded. On failure it records a non-fatal failure with
// the GError text and returns an empty pointer. The GError is freed here either way.
GObjectPtr<SecretService> secret_service() {
  GError* error = nullptr;
  GObjectPtr<SecretService> service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error));
  EXPECT_TRUE(service) << (error ? error->message : "");
  if (error) g_error_free(error);
  return service;
}

// Searches by the same service and account attributes the store uses. SECRET_SEARCH_ALL returns
// every match rather than the first, so duplicates show up as a count above one, and
// SECRET_SEARCH_LOAD_SECRETS fills in the secret where it can. The query table has no free
// functions, so it only borrows its keys and values and unref frees none of them.
std::vector<KeyringItem> items_of_the_credential() {
  auto service = secret_service();
  GHashTable* query = g_hash_table_new(g_str_hash, g_str_equal);
  g_hash_table_insert(query, const_cast<char*>("service"), const_cast<char*>(config::kCredentialService.data()));
  g_hash_table_insert(query, const_cast<char*>("account"), const_cast<char*>(config::kCredentialAccount.data()));
  GError* error = nullptr;
  GList* found = secret_service_search_sync(
      service.get(), nullptr, query, static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_LOAD_SECRETS),
      nullptr, &error);
  g_hash_table_unref(query);
  EXPECT_EQ(error, nullptr) << (error ? error->message : "");
  if (error) g_error_free(error);
  std::vector<KeyringItem> items;
  for (GList* node = found; node; node = node->next) {
    auto* item = static_cast<SecretItem*>(node->data);
    KeyringItem seen;
    seen.path = g_dbus_proxy_get_object_path(G_DBUS_PROXY(item));
    // GCharPtr takes ownership of the label copy that secret_item_get_label returns.
    GCharPtr label(secret_item_get_label(item));
    seen.label = label.get();
    // The returned table is a new reference owned here and released after copying.
    GHashTable* attributes = secret_item_get_attributes(item);
    GHashTableIter iter;
    gpointer key, value;
    g_hash_table_iter_init(&iter, attributes);
    while (g_hash_table_iter_next(&iter, &key, &value)) {
      seen.attributes[static_cast<const char*>(key)] = static_cast<const char*>(value);
    }
    g_hash_table_unref(attributes);
    // Yields null when the secret was not loaded, for instance on a locked item, which leaves
    // secret and content_type empty. The bytes are copied with their length, so embedded NUL bytes
    // are kept.
    if (SecretValue* secret = secret_item_get_secret(item)) {
      gsize length = 0;
      const gchar* data = secret_value_get(secret, &length);
      seen.secret.assign(data, length);
      seen.content_type = secret_value_get_content_type(secret);
      secret_value_unref(secret);
    }
    items.push_back(std::move(seen));
  }
  // Both the list and each item in it belong to the caller, so every item is unreferenced along
  // with the list.
  g_list_free_full(found, g_object_unref);
  return items;
}

class SecretServiceCredential : public ::testing::Test {
 protected:
  // Each test first clears the credential through the shell, so it starts with no item whatever an
  // earlier test or run left behind.
  void SetUp() override {
    if (!keyring_is("unlocked")) GTEST_SKIP() << "run under scripts/with-test-keyring.sh";
    EXPECT_RESOLVES(shell.clear(), "null");
  }
  ShellCommands shell;
};

TEST_F(SecretServiceCredential, WriteReadOverwriteClear) {
  EXPECT_RESOLVES(shell.read(), "null");
  // Leading and trailing spaces survive the round trip: only wholly blank tokens are refused.
  EXPECT_RESOLVES(shell.write(" first token "), "null");
  EXPECT_RESOLVES(shell.read(), R"(" first token ")");
  // A tab and an emoji need JSON escaping, which is why the expected text comes from json_text.
  EXPECT_RESOLVES(shell.write("second\ttoken 😀"), "null");
  EXPECT_RESOLVES(shell.read(), json_text("second\ttoken 😀"));
  // Overwriting replaces the item instead of adding a second one.
  EXPECT_EQ(items_of_the_credential().size(), 1u);
  EXPECT_RESOLVES(shell.clear(), "null");
  EXPECT_RESOLVES(shell.read(), "null");
  // Clearing when nothing is stored still resolves null.
  EXPECT_RESOLVES(shell.clear(), "null");
  EXPECT_TRUE(items_of_the_credential().empty());
}

TEST_F(SecretServiceCredential, TheItemIsNamedAsOtherToolsShowIt) {
  EXPECT_RESOLVES(shell.write("token-for-the-item"), "null");
  const auto items = items_of_the_credential();
  ASSERT_EQ(items.size(), 1u);
  const auto& item = items.front();
  // The label is the account followed by ".Tessary Desktop".
  EXPECT_EQ(item.label, std::string(config::kCredentialAccount) + ".Tessary Desktop");
  // "xdg:schema" is the Secret Service's type marker, which every item gets.
  EXPECT_EQ(item.attributes, (std::map<std::string, std::string>{{"service", "Tessary Desktop"},
                                                                 {"account", std::string(config::kCredentialAccount)},
                                                                 {"xdg:schema", "com.tessary.desktop.Credential"}}));
  EXPECT_EQ(item.secret, "token-for-the-item");
  EXPECT_EQ(item.content_type, "text/plain");
  // Tied to the collection named "login" on the throw-away keyring's bus.
  EXPECT_THAT(item.path, StartsWith("/org/freedesktop/secrets/collection/login/"));  // the default collection
}

TEST_F(SecretServiceCredential, TheLimitHoldsAgainstTheRealStore) {
  const std::string longest = std::string(1278, 'a') + "😀";  // 1,280 UTF-16 code units
  EXPECT_RESOLVES(shell.write(longest), "null");
  EXPECT_RESOLVES(shell.read(), json_text(longest));
  // One more 'a' makes 1,281 code units, which is refused. The message quotes 2560 while the
  // boundary this test probes lies between 1,280 and 1,281.
  EXPECT_REJECTS(shell.write(longest + "a"),
                 error_json("write", "Value of 'secret' is longer than the platform limit of 2560 chars"));
  // Ordinary spaces around an ideographic space (U+3000) still count as blank.
  EXPECT_REJECTS(shell.write(" \u3000 "), error_json("write", "access token must not be empty"));
  // Neither refused write touched the stored value.
  EXPECT_RESOLVES(shell.read(), json_text(longest));
}

TEST_F(SecretServiceCredential, ASecretThatIsNotUtf8ReadsAsAnError) {
  // Writes through the platform store directly, skipping the command's own checks, so bytes that
  // are not valid UTF-8 reach the keyring.
  auto store = platform::make_platform_credential_store();
  ASSERT_TRUE(store);
  // 0xFF and 0xFE can never appear in UTF-8, so reading this back must fail.
  const std::uint8_t broken[] = {'a', 0xFF, 0xFE};
  const platform::CredentialName name{std::string(config::kCredentialService), std::string(config::kCredentialAccount)};
  ASSERT_TRUE((*store)->write(name, broken));
  EXPECT_REJECTS(shell.read(), R"({"message":"Password data is not valid UTF-8","operation":"read"})");
  // Clear removes the item even though its secret cannot be read as text.
  EXPECT_RESOLVES(shell.clear(), "null");
  EXPECT_RESOLVES(shell.read(), "null");
}

TEST_F(SecretServiceCredential, ReadsAndWritesAtOnceAllAnswer) {
  // Each sink writes into its own slot of replies, captured by reference. The vector therefore has
  // to outlive the pumping below.
  std::vector<std::optional<framework::Reply>> replies(10);
  for (std::size_t i = 0; i < replies.size(); ++i) {
    framework::Responder responder(std::make_shared<framework::FunctionSink>(
        [&replies, i](framework::Reply reply) { replies[i] = std::move(reply); }));
    // Even indices write "token-<i>" and odd indices read, all dispatched before any answer is
    // awaited, so they overlap in the store.
    auto request = i % 2
                       ? testing::json_request("credential_read")
                       : testing::json_request("credential_write", Json{{"accessToken", "token-" + std::to_string(i)}});
    testing::FakeAppHandle app;
    ASSERT_TRUE(dispatch_command(request, responder, app));
  }
  ASSERT_TRUE(testing::pump_until(
      [&] { return std::all_of(replies.begin(), replies.end(), [](const auto& r) { return r.has_value(); }); },
      std::chrono::seconds(30)));
  // Only ok is checked: a read may land before or after any write and answer null or any of the
  // tokens.
  for (const auto& reply : replies) EXPECT_TRUE(reply->ok) << reply->json;
  // However the writes interleave, they leave a single item.
  EXPECT_EQ(items_of_the_credential().size(), 1u);
}

TEST_F(SecretServiceCredential, ClearsAtOnceAllAnswerNull) {
  // Five rounds: each stores a token and then sends six clears at once.
  for (int round = 0; round < 5; ++round) {
    EXPECT_RESOLVES(shell.write("token-to-clear"), "null");
    std::vector<std::optional<framework::Reply>> replies(6);
    for (std::size_t i = 0; i < replies.size(); ++i) {
      framework::Responder responder(std::make_shared<framework::FunctionSink>(
          [&replies, i](framework::Reply reply) { replies[i] = std::move(reply); }));
      auto request = testing::json_request("credential_clear");
      testing::FakeAppHandle app;
      ASSERT_TRUE(dispatch_command(request, responder, app));
    }
    ASSERT_TRUE(testing::pump_until(
        [&] { return std::all_of(replies.begin(), replies.end(), [](const auto& r) { return r.has_value(); }); },
        std::chrono::seconds(30)));
    // Every clear answers null, including the ones that find the item already gone.
    for (const auto& reply : replies) EXPECT_EQ(reply->json, "null");
    EXPECT_TRUE(items_of_the_credential().empty());
  }
}

TEST_F(SecretServiceCredential, WritesAndClearsAtOnceAllAnswer) {
  // Clears race with writes and with each other over items that come and go: a clear whose item
  // vanished under it has still reached its goal.
  std::vector<std::optional<framework::Reply>> replies(80);
  // Even indices write and odd ones clear, 80 requests in all, given 60 seconds to answer.
  for (std::size_t i = 0; i < replies.size(); ++i) {
    framework::Responder responder(std::make_shared<framework::FunctionSink>(
        [&replies, i](framework::Reply reply) { replies[i] = std::move(reply); }));
    auto request = i % 2
                       ? testing::json_request("credential_clear")
                       : testing::json_request("credential_write", Json{{"accessToken", "token-" + std::to_string(i)}});
    testing::FakeAppHandle app;
    ASSERT_TRUE(dispatch_command(request, responder, app));
  }
  ASSERT_TRUE(testing::pump_until(
      [&] { return std::all_of(replies.begin(), replies.end(), [](const auto& r) { return r.has_value(); }); },
      std::chrono::seconds(60)));
  for (const auto& reply : replies) EXPECT_TRUE(reply->ok) << reply->json;
  // What the race leaves behind is unpredictable, so a final clear brings the store to a known
  // empty state before counting.
  EXPECT_RESOLVES(shell.clear(), "null");
  EXPECT_TRUE(items_of_the_credential().empty());
}

// A locked keyring (the desktop cannot show its unlock prompt here) belongs to the "couldn't access"
// family for every command.
class LockedKeyring : public ::testing::Test {
 protected:
  // Needs the same unlocked keyring as the other suite, because each test locks it itself. Nothing
  // is cleared first.
  void SetUp() override {
    if (!keyring_is("unlocked")) GTEST_SKIP() << "run under scripts/with-test-keyring.sh";
  }

  // Looks up the collection behind the default alias and locks it. The call returns how many
  // objects it locked, so 1 means the collection itself. The one-node GList lives on the stack and
  // is never freed. A failed ASSERT here returns from this helper only, so the calling test
  // carries on.
  static void lock_default_collection() {
    auto service = secret_service();
    GError* error = nullptr;
    GObjectPtr<SecretCollection> collection(secret_collection_for_alias_sync(service.get(), SECRET_COLLECTION_DEFAULT,
                                                                             SECRET_COLLECTION_NONE, nullptr, &error));
    ASSERT_TRUE(collection) << (error ? error->message : "");
    GList list = {collection.get(), nullptr, nullptr};
    ASSERT_EQ(secret_service_lock_sync(service.get(), &list, nullptr, nullptr, &error), 1)
        << (error ? error->message : "");
  }

  ShellCommands shell;
};

TEST_F(LockedKeyring, EveryCommandSaysThePlatformStorageIsUnreachable) {
  EXPECT_RESOLVES(shell.write("stored before locking"), "null");
  lock_default_collection();
  // A braced list is evaluated in order, so the commands run as read, then write, then clear, all
  // against the locked collection.
  for (const auto& [operation, reply] : std::vector<std::pair<std::string, framework::Reply>>{
           {"read", shell.read()}, {"write", shell.write("written while locked")}, {"clear", shell.clear()}}) {
    SCOPED_TRACE(operation);
    EXPECT_FALSE(reply.ok);
    const auto record = Json::parse(reply.json);
    EXPECT_EQ(record.at("operation"), operation);
    EXPECT_EQ(record.at("message"), "Couldn't access platform storage: the keyring is locked");
  }
  // The item is still there.
  const auto items = items_of_the_credential();
  // The write attempted while locked added no second item.
  EXPECT_EQ(items.size(), 1u);
}

// No Secret Service: either no session bus at all, or a bus where nobody provides the service.
class WithoutSecretService : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs only when ctest marks the Secret Service as absent.
    if (!keyring_is("absent")) GTEST_SKIP() << "run by ctest without a Secret Service";
  }
  ShellCommands shell;
};

TEST_F(WithoutSecretService, EveryCommandSaysThePlatformStorageIsUnreachable) {
  for (const auto& [operation, reply] : std::vector<std::pair<std::string, framework::Reply>>{
           {"read", shell.read()}, {"write", shell.write("token")}, {"clear", shell.clear()}}) {
    SCOPED_TRACE(operation);
    EXPECT_FALSE(reply.ok);
    const auto record = Json::parse(reply.json);
    EXPECT_EQ(record.at("operation"), operation);
    // The detail is the bus library's own ("Could not connect: ...", "The name ... was not provided").
    EXPECT_THAT(record.at("message").get<std::string>(), StartsWith("Couldn't access platform storage: "));
  }
  // Blank tokens are refused before the store is looked for.
  EXPECT_REJECTS(shell.write("\t"), error_json("write", "access token must not be empty"));
}

}  // namespace
}  // namespace tessary
