// The updater's commands against a real HTTP server on loopback, with a key pair made for the test.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <numeric>

#include "framework/args.h"
#include "minisign_writer.h"
#include "platform/process_launcher.h"
#include "plugins/resources/resources_plugin.h"
#include "scripted_server.h"
#include "support/command_harness.h"
#include "update_resources.h"
#include "updater_plugin.h"

namespace tessary {
namespace {

namespace fs = std::filesystem;
using testing::HttpRequest;
using testing::HttpResponse;

// Fills the package with a fixed byte pattern derived from each index, so every run signs and
// compares the same bytes.
Bytes make_package(std::size_t size) {
  Bytes bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>((i * 131) ^ (i >> 8));
  return bytes;
}

// Copies the bytes into a std::string unchanged, for HTTP bodies and file comparisons.
std::string as_text(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// Base64 of a signature file over the package with a fixed trusted comment. This text is what a
// manifest's signature field carries.
std::string sign(const signing::SigningKey& key, const Bytes& package) {
  signing::SignatureOptions options;
  options.trusted_comment = "timestamp:1700000000\tfile:tessary-desktop";
  return signing::to_base64(signing::signature_file(key, package, options));
}

class UpdaterTest : public ::testing::Test {
 protected:
  // Fixture: a 100000-byte package and a loopback server that answers /latest.json with the
  // manifest and /package with the bytes, each replaceable by a response hook. The app context
  // claims version 0.1.48 and holds the server's manifest url and the test key's public half, and
  // the plugin starts with default options.
  UpdaterTest() {
    package_ = make_package(100'000);
    // The handler reads manifest_, the hooks and package_ when each request arrives, so a test can
    // change them after construction and before calling a command.
    server_ = std::make_unique<testing::ScriptedServer>([this](const HttpRequest& request) {
      if (request.target == "/latest.json") return manifest_response_ ? manifest_response_() : json(manifest_);
      if (request.target == "/package") {
        if (package_response_) return package_response_();
        HttpResponse response;
        response.body = as_text(package_);
        return response;
      }
      return HttpResponse{404};
    });
    // Built only after server_ exists, because the package url comes from the server; before that,
    // package_url() answers empty text.
    manifest_ = manifest_for("0.1.49", sign(key_, package_));
    framework::ApplicationContext context;
    context.version = "0.1.48";
    context.package_name = "tessary-desktop";
    context.updater.endpoint = server_->url("/latest.json");
    context.updater.public_key = signing::to_base64(signing::public_key_file(key_));
    app_ = std::make_unique<testing::FakeAppHandle>(std::move(context));
    make_plugin({});
  }

  // Loopback http is allowed unless a test passes false, because the scripted server serves plain
  // http.
  void make_plugin(UpdaterPluginOptions options, bool loopback = true) {
    options.allow_loopback_http = loopback;
    plugin_ = make_updater_plugin(std::move(options));
  }

  // Manifest for the given version with a single linux-x86_64 entry that points at this server's
  // /package.
  Json manifest_for(const std::string& version, const std::string& signature) const {
    return Json{{"version", version},
                {"notes", "Faster paper export"},
                {"pub_date", "2025-03-01T08:00:00Z"},
                {"platforms", {{"linux-x86_64", {{"url", package_url()}, {"signature", signature}}}}}};
  }
  std::string package_url() const { return server_ ? server_->url("/package") : ""; }

  // Wraps a JSON body in a response labelled application/json, leaving the status at
  // HttpResponse's default.
  static HttpResponse json(const Json& body) {
    HttpResponse response;
    response.headers = {{"Content-Type", "application/json"}};
    response.body = body.dump();
    return response;
  }

  // Runs one plugin command through the harness as plugin:updater|<command> with the given
  // arguments. The outcome carries the reply, if any, and whether the plugin handled the command.
  testing::CommandOutcome call(const std::string& command, Json args) {
    return testing::run_command(
        [this, &command](framework::InvokeRequest& request, framework::Responder& responder,
                         framework::AppHandle& app) { return plugin_->invoke(command, request, responder, app); },
        testing::json_request("plugin:updater|" + command, std::move(args)), *app_);
  }

  // The reply's JSON, or its rejection text prefixed with "error: ".
  static std::string answer(const testing::CommandOutcome& outcome) {
    if (!outcome.reply) return "no reply";
    // A rejection's payload is a JSON string, which is unwrapped here.
    if (!outcome.reply->ok) return "error: " + Json::parse(outcome.reply->json).get<std::string>();
    return outcome.reply->json;
  }

  // Runs check and returns the offered update's rid; the fixture manifest must rank above 0.1.48
  // for a rid to exist.
  framework::Rid check_rid() {
    auto outcome = call("check", {{"timeout", 15000}});
    EXPECT_TRUE(outcome.reply && outcome.reply->ok) << answer(outcome);
    return Json::parse(outcome.reply->json).at("rid").get<framework::Rid>();
  }

  // Clears earlier channel messages so the events belong to this download only. Events go to the
  // given channel id, 9 by default.
  testing::CommandOutcome download(std::uint64_t rid, std::uint64_t channel = 9) {
    app_->channel_messages.clear();
    return call("download", {{"onEvent", {{"$channel", channel}}}, {"rid", rid}});
  }

  std::vector<Json> channel_events() const {
    std::vector<Json> events;
    for (const auto& message : app_->channel_messages) events.push_back(Json::parse(message.json));
    return events;
  }

  // Counts package handles by probing rids 1 through 63, which is enough for the few handles these
  // tests create.
  std::size_t package_handles() {
    std::size_t count = 0;
    for (framework::Rid rid = 1; rid < 64; ++rid)
      count += app_->resources().get<updater::PackageResource>(rid) != nullptr;
    return count;
  }

  // A fresh key per test, so signatures from any other key cannot match.
  signing::SigningKey key_ = signing::generate_signing_key();
  Bytes package_;
  Json manifest_;
  // When set, replaces the default /latest.json response.
  std::function<HttpResponse()> manifest_response_;
  // When set, replaces the default /package response.
  std::function<HttpResponse()> package_response_;
  // Declared after the data its handler reads, so it is destroyed before that data.
  std::unique_ptr<testing::ScriptedServer> server_;
  std::unique_ptr<testing::FakeAppHandle> app_;
  std::unique_ptr<framework::Plugin> plugin_;
};

// --- check ------------------------------------------------------------------------------------------

TEST_F(UpdaterTest, CheckOffersANewerVersionAsAnUpdateHandle) {
  auto outcome = call("check", {{"timeout", 15000}});
  ASSERT_TRUE(outcome.reply && outcome.reply->ok) << answer(outcome);
  // OrderedJson keeps the member order, so the reply's key sequence can be checked.
  const auto reply = OrderedJson::parse(outcome.reply->json);
  std::vector<std::string> keys;
  for (const auto& [key, value] : reply.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"rid", "currentVersion", "version", "date", "body", "rawJson"}));
  EXPECT_EQ(reply["currentVersion"], "0.1.48");
  EXPECT_EQ(reply["version"], "0.1.49");
  EXPECT_EQ(reply["date"], "2025-03-01T08:00:00Z");
  EXPECT_EQ(reply["body"], "Faster paper export");
  // rawJson holds the manifest as the server sent it.
  EXPECT_EQ(Json(reply["rawJson"]), manifest_);
  // The rid names a live update resource in the app.
  EXPECT_NE(app_->resources().get<updater::UpdateResource>(reply["rid"].get<framework::Rid>()), nullptr);

  const auto requests = server_->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  // The check sends exactly one GET that asks for JSON, and its header names are looked up in
  // lower case.
  EXPECT_EQ(requests[0].headers.at("accept"), "application/json");
}

TEST_F(UpdaterTest, CheckWithoutNotesOrDateAnswersNulls) {
  // A top-level package without notes or pub_date, which makes the reply's date and body null.
  manifest_ = {{"version", "0.2.0"}, {"url", package_url()}, {"signature", sign(key_, package_)}};
  auto outcome = call("check", {{"timeout", 15000}});
  ASSERT_TRUE(outcome.reply && outcome.reply->ok) << answer(outcome);
  const auto reply = Json::parse(outcome.reply->json);
  EXPECT_TRUE(reply["date"].is_null());
  EXPECT_TRUE(reply["body"].is_null());
}

struct CheckCase {
  const char* name;
  // Builds the manifest response from this server's package url.
  std::function<HttpResponse(const std::string& package_url)> response;
  std::string expected;  // "null", or "error: <text>"
};

class CheckAnswers : public UpdaterTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckAnswers, AsTheManifestDecides) {
  // The hook runs at request time, so each case gets the live package url.
  manifest_response_ = [this] { return GetParam().response(package_url()); };
  auto outcome = call("check", {{"timeout", 15000}});
  EXPECT_EQ(answer(outcome), GetParam().expected);
  EXPECT_EQ(app_->resources().size(), 0u);  // no handle unless an update is offered
}

// Top-level manifest for the given version and url with a fixed signature text.
HttpResponse manifest_with(const std::string& version, const std::string& url) {
  HttpResponse response;
  response.body = Json{{"version", version}, {"url", url}, {"signature", "c2ln"}}.dump();
  return response;
}

// A 204 and any version not above 0.1.48, including its own pre-release, answer null. HTTP errors,
// malformed or incomplete manifests, remote http packages and oversized bodies are refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckAnswers,
    ::testing::Values(
        CheckCase{"NoContent", [](auto&) { return HttpResponse{204}; }, "null"},
        CheckCase{"SameVersion", [](auto& url) { return manifest_with("0.1.48", url); }, "null"},
        CheckCase{"OlderVersion", [](auto& url) { return manifest_with("0.1.9", url); }, "null"},
        CheckCase{"PreReleaseOfTheRunningVersion", [](auto& url) { return manifest_with("0.1.48-rc.1", url); }, "null"},
        CheckCase{"ServerError",
                  [](auto&) {
                    // Only the status, not the body, appears in the error.
                    return HttpResponse{500, {}, "down"};
                  },
                  "error: the update server answered HTTP 500"},
        CheckCase{"NotFound", [](auto&) { return HttpResponse{404}; }, "error: the update server answered HTTP 404"},
        CheckCase{"NotJson",
                  [](auto&) {
                    // Status 200 with HTML fails as not JSON.
                    return HttpResponse{200, {}, "<html>maintenance</html>"};
                  },
                  "error: the update manifest is not JSON"},
        CheckCase{"MissingPlatform",
                  [](auto& url) {
                    HttpResponse response;
                    response.body = Json{{"version", "0.2.0"},
                                         {"platforms", {{"windows-x86_64", {{"url", url}, {"signature", "c2ln"}}}}}}
                                        .dump();
                    return response;
                  },
                  "error: the update manifest has no package for linux-x86_64"},
        CheckCase{"RemoteHttpPackage", [](auto&) { return manifest_with("0.2.0", "http://dl.tessary.tech/p"); },
                  "error: the update package address must use https: http://dl.tessary.tech/p"},
        CheckCase{"TooLarge",
                  [](auto&) {
                    // 2 << 20 = 2097152 spaces inside brackets, twice the 1 MiB limit. The body
                    // would be valid JSON, an array, so the size refusal comes before the object
                    // check.
                    return HttpResponse{200, {}, "[" + std::string(2 << 20, ' ') + "]"};
                  },
                  "error: the update manifest is larger than 1 MiB"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdaterTest, ProductionBuildsRefusePlainHttpBeforeAskingAnyone) {
  // Without loopback permission the http manifest address is refused before any request is sent,
  // as the empty request log shows.
  make_plugin({}, /*loopback=*/false);
  auto outcome = call("check", {{"timeout", 15000}});
  EXPECT_EQ(answer(outcome), "error: the update manifest address must use https: " + server_->url("/latest.json"));
  EXPECT_TRUE(server_->requests().empty());
}

TEST_F(UpdaterTest, CheckGivesUpAfterItsTimeout) {
  manifest_response_ = [this] {
    auto response = json(manifest_);
    // An 800 ms delay against the 100 ms timeout below, so the fetch gives up first.
    response.delay = std::chrono::milliseconds(800);
    return response;
  };
  auto outcome = call("check", {{"timeout", 100}});
  EXPECT_TRUE(answer(outcome).starts_with("error: the update manifest could not be fetched: ")) << answer(outcome);
}

TEST_F(UpdaterTest, CheckWithoutAUsableKeyIsRefused) {
  // An empty public key is refused before the manifest is fetched.
  app_->mutable_context().updater.public_key = "";
  EXPECT_EQ(answer(call("check", {{"timeout", 15000}})),
            "error: the updater's public key is malformed: no key is configured");
  EXPECT_TRUE(server_->requests().empty());
}

// Argument errors use the framework's shared texts: a wrong type for timeout, a missing onEvent
// for download and a missing bytesRid for install.
TEST_F(UpdaterTest, ArgumentsAreCheckedWithTheFrameworkTexts) {
  EXPECT_EQ(answer(call("check", {{"timeout", "soon"}})),
            "error: " +
                framework::wrong_type_text("plugin:updater|check", "timeout", Json("soon"), "a non-negative integer"));
  EXPECT_EQ(answer(call("download", {{"rid", 1}})),
            "error: " + framework::missing_key_text("plugin:updater|download", "onEvent"));
  EXPECT_EQ(answer(call("install", {{"updateRid", 1}})),
            "error: " + framework::missing_key_text("plugin:updater|install", "bytesRid"));
  // This plugin does not handle download_and_install, so the harness reports it as unhandled.
  testing::CommandOutcome combined = call("download_and_install", Json::object());
  EXPECT_FALSE(combined.handled);
}

// --- download ---------------------------------------------------------------------------------------

TEST_F(UpdaterTest, DownloadReportsProgressInOrderAndAnswersVerifiedBytes) {
  const auto rid = check_rid();
  auto outcome = download(rid);
  ASSERT_TRUE(outcome.reply && outcome.reply->ok) << answer(outcome);

  const auto events = channel_events();
  ASSERT_GE(events.size(), 4u);  // Started, several Progress, Finished
  // Started carries the announced length, which here equals the package size.
  EXPECT_EQ(events.front(), (Json{{"event", "Started"}, {"data", {{"contentLength", package_.size()}}}}));
  EXPECT_EQ(events.back(), (Json{{"event", "Finished"}}));
  std::uint64_t received = 0;
  // Every event between the first and the last is Progress, and their chunk lengths add up to the
  // full package.
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    ASSERT_EQ(events[i]["event"], "Progress");
    received += events[i]["data"]["chunkLength"].get<std::uint64_t>();
  }
  EXPECT_EQ(received, package_.size());
  // Every message goes to channel 9, with indexes 0, 1, 2 and so on in send order.
  for (std::size_t i = 0; i < app_->channel_messages.size(); ++i) {
    EXPECT_EQ(app_->channel_messages[i].id, 9u);
    EXPECT_EQ(app_->channel_messages[i].index, i);
  }
  // Serialized member order is event before data.
  EXPECT_EQ(OrderedJson::parse(app_->channel_messages.front().json).dump(),
            R"({"event":"Started","data":{"contentLength":100000}})");

  // The reply is the rid of a package resource whose stored bytes equal the signed package.
  auto bytes = app_->resources().get<updater::PackageResource>(Json::parse(outcome.reply->json).get<framework::Rid>());
  ASSERT_NE(bytes, nullptr);
  const auto stored = bytes->package->bytes();
  EXPECT_EQ(std::vector<std::uint8_t>(stored.begin(), stored.end()), package_);
}

TEST_F(UpdaterTest, UnannouncedLengthStartsWithNull) {
  // A chunked transfer announces no length, so Started reports null.
  package_response_ = [this] {
    HttpResponse response;
    response.body = as_text(package_);
    response.chunked = true;
    return response;
  };
  auto outcome = download(check_rid());
  ASSERT_TRUE(outcome.reply && outcome.reply->ok) << answer(outcome);
  EXPECT_EQ(channel_events().front(), (Json{{"event", "Started"}, {"data", {{"contentLength", nullptr}}}}));
}

struct FailedDownload {
  const char* name;
  std::function<HttpResponse(const Bytes& package)> response;
  std::string expected_prefix;
};

class DownloadRefusals : public UpdaterTest, public ::testing::WithParamInterface<FailedDownload> {};

// After a failed download no package handle exists, and the same update rid can be downloaded
// again once the server serves the package normally.
TEST_P(DownloadRefusals, KeepNothingAndLeaveTheUpdateForAnotherTry) {
  const auto rid = check_rid();
  package_response_ = [this] { return GetParam().response(package_); };
  auto failed = download(rid);
  ASSERT_TRUE(failed.reply);
  EXPECT_FALSE(failed.reply->ok);
  EXPECT_TRUE(answer(failed).starts_with("error: " + GetParam().expected_prefix)) << answer(failed);
  EXPECT_EQ(package_handles(), 0u);

  package_response_ = nullptr;  // the server recovers
  auto retried = download(rid);
  EXPECT_TRUE(retried.reply && retried.reply->ok) << answer(retried);
  EXPECT_EQ(package_handles(), 1u);
}

// Each case keeps its own name for its instance.
INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadRefusals,
    ::testing::Values(FailedDownload{"CutShort",
                                     [](const Bytes& package) {
                                       HttpResponse response;
                                       response.body = as_text(package);
                                       // The full 100000 bytes are announced but only 40000 are
                                       // sent, and the error reports both counts.
                                       response.send_only = 40'000;
                                       return response;
                                     },
                                     "the update package download was cut short after 40000 of 100000 bytes"},
                      FailedDownload{"ChunkedCutShort",
                                     [](const Bytes& package) {
                                       HttpResponse response;
                                       response.body = as_text(package);
                                       response.chunked = true;
                                       // Chunked with no announced total, so only the general
                                       // download failure prefix is checked.
                                       response.send_only = 40'000;
                                       return response;
                                     },
                                     "the update package could not be downloaded: "},
                      FailedDownload{"LargerThanAnnounced",
                                     [](const Bytes& package) {
                                       HttpResponse response;
                                       response.body = as_text(package);
                                       response.announced_length = 60'000;  // the rest is never taken as package
                                       return response;
                                     },
                                     "the update package does not match its signature"},
                      FailedDownload{"Tampered",
                                     [](const Bytes& package) {
                                       HttpResponse response;
                                       response.body = as_text(package);
                                       // One bit of one byte is flipped, so the length stays right
                                       // but the signature check fails.
                                       response.body[77'777] ^= 0x20;
                                       return response;
                                     },
                                     "the update package does not match its signature"},
                      FailedDownload{"NotFound",
                                     [](const Bytes&) {
                                       // The 404 status is what the error reports.
                                       return HttpResponse{404, {}, "gone"};
                                     },
                                     "the update package request answered HTTP 404"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdaterTest, SignatureFromAnotherKeyIsRefused) {
  // Signed by an unrelated key: the refusal names the signing key, and no bytes are kept.
  manifest_ = manifest_for("0.1.49", sign(signing::generate_signing_key(), package_));
  auto outcome = download(check_rid());
  EXPECT_TRUE(answer(outcome).starts_with("error: the update package was signed with key ")) << answer(outcome);
  EXPECT_EQ(package_handles(), 0u);
}

TEST_F(UpdaterTest, DownloadOfAnUnknownUpdateIsRefused) {
  const auto rid = check_rid();
  // 42 was never issued and 0 is refused. (1 << 32) + rid shares the real rid's low 32 bits but
  // differs above them, so the lookup must use the full 64-bit value.
  for (std::uint64_t unknown : {std::uint64_t{42}, std::uint64_t{0}, (std::uint64_t{1} << 32) + rid}) {
    EXPECT_EQ(answer(download(unknown)), "error: the update is no longer available") << unknown;
  }
}

// The first download goes through a responder that only stores its reply. The 300 ms package delay
// keeps it running while a second download of the same rid on channel 2 is refused, and the first
// then completes.
TEST_F(UpdaterTest, OneDownloadOfAnUpdateAtATime) {
  const auto rid = check_rid();
  package_response_ = [this] {
    HttpResponse response;
    response.body = as_text(package_);
    response.delay = std::chrono::milliseconds(300);
    return response;
  };
  std::optional<framework::Reply> first;
  {
    framework::Responder responder(
        std::make_shared<framework::FunctionSink>([&](framework::Reply r) { first = std::move(r); }));
    auto request = testing::json_request("plugin:updater|download", {{"onEvent", {{"$channel", 1}}}, {"rid", rid}});
    // invoke accepts the command, and the reply arrives later through the sink, which pump_until
    // waits for.
    ASSERT_TRUE(plugin_->invoke("download", request, responder, *app_));
  }
  EXPECT_EQ(answer(download(rid, 2)), "error: this update is already being downloaded");
  ASSERT_TRUE(testing::pump_until([&] { return first.has_value(); }));
  EXPECT_TRUE(first->ok);
}

// Two downloads of one update make three resources. Closing the update rid removes all three, and
// closing it again or closing an unknown rid answers null.
TEST_F(UpdaterTest, ClosingAnUpdateFreesItsBytesFirstAndUnknownRidsAreHarmless) {
  auto resources = make_resources_plugin();
  const auto close = [&](framework::Rid rid) {
    return testing::run_command(
        [&](auto& request, auto& responder, auto& app) { return resources->invoke("close", request, responder, app); },
        testing::json_request("plugin:resources|close", {{"rid", rid}}), *app_);
  };
  const auto rid = check_rid();
  ASSERT_TRUE(download(rid).reply->ok);
  ASSERT_TRUE(download(rid).reply->ok);
  // The update plus one package handle per download.
  EXPECT_EQ(app_->resources().size(), 3u);
  EXPECT_EQ(answer(close(rid)), "null");
  EXPECT_EQ(app_->resources().size(), 0u);
  EXPECT_EQ(answer(close(rid)), "null");
  EXPECT_EQ(answer(close(9999)), "null");
}

// --- install ----------------------------------------------------------------------------------------

class TemporaryFolder {
 public:
  // mkdtemp replaces the trailing XXXXXX in place, giving a fresh directory under the system
  // temporary folder.
  TemporaryFolder() {
    std::string pattern = (fs::temp_directory_path() / "tessary-updater-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  // Removes the folder with everything written into it.
  ~TemporaryFolder() { fs::remove_all(path_); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Reads the whole file in binary mode, without newline translation.
std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class InstallTest : public UpdaterTest {
 protected:
  InstallTest() {
    program_ = folder_.path() / "tessary-desktop";
    std::ofstream(program_) << "the running program, version 0.1.48";
    fs::permissions(program_, fs::perms(0755));
    record_ = folder_.path() / "started-with";
    // Restart arguments: the program path, the record file the started program writes to, and a
    // value with spaces that must arrive as one argument.
    arguments_ = {program_.string(), record_.string(), "--automation", "a value with spaces"};

    // The package is a real program, so that starting it shows it was installed whole.
    const auto program = read_text(TESSARY_RECORDING_PROGRAM);
    package_.assign(program.begin(), program.end());
    // The base fixture's manifest was signed over the old bytes, so it is rebuilt for the new
    // package.
    manifest_ = manifest_for("0.1.49", sign(key_, package_));
  }
  // Waits for every started process, so none is left unreaped.
  ~InstallTest() override {
    for (auto pid : started_) ::waitpid(static_cast<pid_t>(pid), nullptr, 0);
  }

  // Options that install over program_ and restart with arguments_. before_start can refuse a
  // start with a failed Status before any process is launched, and each started process id is kept
  // for reaping.
  UpdaterPluginOptions install_options(std::function<Status(const std::string&)> before_start = nullptr) {
    UpdaterPluginOptions options;
    options.program_path = program_.string();
    options.program_arguments = arguments_;
    options.start_program = [this, before_start](const std::string& program,
                                                 const std::vector<std::string>& arguments) -> Status {
      if (before_start) {
        // A refusal from the hook becomes the start's own result.
        if (auto refused = before_start(program); !refused) return refused;
      }
      auto pid = platform::start_process(program, arguments);
      if (!pid) return fail(pid.error());
      started_.push_back(*pid);
      return {};
    };
    return options;
  }

  struct Downloaded {
    framework::Rid update, bytes;
  };
  // Checks and downloads once, returning the update rid and the package rid from the download
  // reply.
  Downloaded downloaded() {
    const auto update = check_rid();
    auto outcome = download(update);
    EXPECT_TRUE(outcome.reply && outcome.reply->ok) << answer(outcome);
    return {update, Json::parse(outcome.reply->json).get<framework::Rid>()};
  }

  // Looks beside the program for entries that start with .tessary-update-, where an install's
  // temporary files would appear.
  bool staging_left_behind() const {
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      if (entry.path().filename().string().starts_with(".tessary-update-")) return true;
    }
    return false;
  }

  TemporaryFolder folder_;
  fs::path program_, record_;
  std::vector<std::string> arguments_;
  // Processes launched through start_program, reaped in the destructor.
  std::vector<platform::ProcessId> started_;
};

TEST_F(InstallTest, ReplacesTheProgramFileWholeStartsItWithTheSameArgumentsAndExitsCleanly) {
  make_plugin(install_options());
  // The inode before the install lets the test tell a file renamed into place from an overwrite.
  struct stat before {};
  ASSERT_EQ(::stat(program_.c_str(), &before), 0);
  const auto [update, bytes] = downloaded();

  auto outcome = call("install", {{"updateRid", update}, {"bytesRid", bytes}});
  EXPECT_EQ(answer(outcome), "null");
  // Install answers first, then the app exits with status 0, which is polled for.
  ASSERT_TRUE(testing::pump_until([&] { return app_->exit_status.has_value(); }));
  EXPECT_EQ(app_->exit_status, 0);

  struct stat after {};
  ASSERT_EQ(::stat(program_.c_str(), &after), 0);
  EXPECT_NE(after.st_ino, before.st_ino);  // a new file renamed into place, not the old one rewritten
  // The new file keeps the executable mode 0755 of the file it replaced.
  EXPECT_EQ((after.st_mode & 0777), 0755u);
  EXPECT_EQ(read_text(program_), as_text(package_));
  EXPECT_FALSE(staging_left_behind());

  // The started program writes each argument on its own line to the record file, which is compared
  // once the file appears.
  ASSERT_TRUE(testing::pump_until([&] { return fs::exists(record_); }));
  std::string expected;
  for (const auto& argument : arguments_) expected += argument + "\n";
  EXPECT_EQ(read_text(record_), expected);
}

TEST_F(InstallTest, AProgramThatCannotBeStartedIsRolledBackAndTheAppKeepsRunning) {
  bool refuse = true;
  // The start hook refuses while refuse is true.
  make_plugin(install_options([&](const std::string&) -> Status {
    if (refuse) return fail("no display");
    return {};
  }));
  const auto [update, bytes] = downloaded();

  auto outcome = call("install", {{"updateRid", update}, {"bytesRid", bytes}});
  // The hook's text is wrapped in the start failure message.
  EXPECT_EQ(answer(outcome), "error: the new program could not be started: no display");
  // The old program file is back in place after the failed start.
  EXPECT_EQ(read_text(program_), "the running program, version 0.1.48");
  EXPECT_FALSE(app_->exit_status.has_value());
  EXPECT_FALSE(staging_left_behind());

  refuse = false;  // the same handles can be installed again
  EXPECT_EQ(answer(call("install", {{"updateRid", update}, {"bytesRid", bytes}})), "null");
  EXPECT_EQ(read_text(program_), as_text(package_));
}

TEST_F(InstallTest, AMissingProgramFileIsReportedAndNothingIsWritten) {
  make_plugin(install_options());
  const auto [update, bytes] = downloaded();
  // Removing the program after the download makes install fail before anything is written beside
  // it.
  fs::remove(program_);
  EXPECT_EQ(answer(call("install", {{"updateRid", update}, {"bytesRid", bytes}})),
            "error: cannot find the program file " + program_.string());
  EXPECT_FALSE(fs::exists(program_));
  EXPECT_FALSE(staging_left_behind());
  EXPECT_FALSE(app_->exit_status.has_value());
}

TEST_F(InstallTest, OnlyTheBytesOfThatUpdateCanBeInstalled) {
  make_plugin(install_options());
  // Each call to downloaded runs a new check, so first and second are different updates with their
  // own package handles.
  const auto first = downloaded();
  const auto second = downloaded();
  // Another update's bytes cannot be paired with this update, and the update's own rid is not
  // accepted as bytes.
  EXPECT_EQ(answer(call("install", {{"updateRid", first.update}, {"bytesRid", second.bytes}})),
            "error: the downloaded package is no longer available");
  EXPECT_EQ(answer(call("install", {{"updateRid", first.update}, {"bytesRid", first.update}})),
            "error: the downloaded package is no longer available");
  // An unknown update rid gives the update error, even with a valid bytes rid.
  EXPECT_EQ(answer(call("install", {{"updateRid", 777}, {"bytesRid", first.bytes}})),
            "error: the update is no longer available");
  // None of these refusals changed the program file or ended the app.
  EXPECT_EQ(read_text(program_), "the running program, version 0.1.48");
  EXPECT_FALSE(app_->exit_status.has_value());
}

}  // namespace
}  // namespace tessary
