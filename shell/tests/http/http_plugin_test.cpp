// The HTTP plugin against a real loopback server, through its five commands as the page calls them.
#include <curl/curl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <thread>

#include "base/ascii.h"
#include "dropping_server.h"
#include "framework/body_stream.h"
#include "http_harness.h"
#include "loopback_server.h"
#include "platform/environment.h"
#include "platform/files.h"
#include "plugins/http/cookie_jar.h"
#include "plugins/http/transfer.h"
#include "support/scratch_folder.h"

namespace tessary::testing {
namespace {

using ::testing::HasSubstr;

// Loopback traffic never goes through a proxy the machine may have configured, as in the program
// after start-up.
class DirectLoopback : public ::testing::Environment {
 public:
  // Both spellings are set, since programs differ in which one they read.
  void SetUp() override {
    ASSERT_TRUE(platform::write_environment("no_proxy", "127.0.0.1,localhost"));
    ASSERT_TRUE(platform::write_environment("NO_PROXY", "127.0.0.1,localhost"));
  }
};
// As a global environment, SetUp runs once before any test of the binary, so every test starts
// with loopback excluded from proxies.
const auto* const kDirectLoopback = ::testing::AddGlobalTestEnvironment(new DirectLoopback);

class HttpPluginTest : public ::testing::Test {
 protected:
  LoopbackServer server;
  // Declared after server: members are built in order, so the origin exists when the scope is
  // made, and the harness is destroyed before the server.
  HttpHarness http{{server.origin() + "/**"}};

  static Json request(const std::string& method, const std::string& url, Json headers = Json::array(),
                      Json data = nullptr) {
    return {{"method", method}, {"url", url}, {"headers", std::move(headers)}, {"data", std::move(data)}};
  }

  // Looks up a header name ignoring ASCII case and returns the first match, or an empty string
  // when there is none.
  std::string header(const Json& head, const std::string& name) {
    for (const auto& pair : head["headers"]) {
      if (equals_ignoring_ascii_case(pair[0].get<std::string>(), name)) return pair[1];
    }
    return {};
  }
};

// --- bodies -----------------------------------------------------------------------------------------

TEST_F(HttpPluginTest, LargeBodiesArriveIntactInBothDirections) {
  // The 7 extra bytes leave a short final piece after whatever whole pieces the plugin reads.
  constexpr std::size_t kSize = 24 * 1024 * 1024 + 7;
  auto sent = http.send(HttpHarness::get(server.url("/bytes/" + std::to_string(kSize))));
  ASSERT_TRUE(sent.ok) << sent.error;
  EXPECT_EQ(sent.head["status"], 200);
  auto body = http.read_all(sent.response_rid());
  ASSERT_TRUE(body.ok) << body.error;
  const auto expected = LoopbackServer::pattern_bytes(kSize);
  EXPECT_EQ(body.bytes.size(), kSize);
  // Hashes are compared instead of the vectors, so a mismatch does not print 24 MiB twice.
  EXPECT_EQ(sha256_hex(body.bytes.data(), body.bytes.size()), sha256_hex(expected.data(), expected.size()));

  // Upload: the request body goes as given, byte for byte.
  const auto upload = LoopbackServer::pattern_bytes(3 * 1024 * 1024 + 1);
  auto echoed = http.send(
      request("PUT", server.url("/echo"), Json::array({{"Content-Type", "application/octet-stream"}}), Json(upload)));
  ASSERT_TRUE(echoed.ok) << echoed.error;
  auto answer = Json::parse(http.read_all(echoed.response_rid()).text());
  EXPECT_EQ(answer["method"], "PUT");
  EXPECT_EQ(answer["body_size"], upload.size());
  EXPECT_EQ(answer["body_sha256"], sha256_hex(upload.data(), upload.size()));
  EXPECT_TRUE(http.settles_to(0)) << "every rid is freed once the bodies were read to the end";
}

// The transfer's own buffer, filled as libcurl fills it: a piece is taken from a buffer that filled
// up until the transfer paused, from one that holds more than a piece, and from a small one, and
// every byte arrives once, in order, with the flag byte after it.
TEST(HttpTransfer, PiecesTakenFromTheBufferKeepEveryByteInOrder) {
  // A Transfer built directly with a callback that does nothing, and driven by hand. begin_send
  // and deliver_head bring it to where body bytes may be offered and read, with no network
  // involved.
  http::Transfer transfer(http::FetchRequest{.method = "GET", .url = "http://127.0.0.1/"}, [](auto...) {});
  framework::Responder sender(std::make_shared<framework::FunctionSink>([](framework::Reply) {}));
  ASSERT_TRUE(transfer.begin_send(sender));
  ASSERT_TRUE(transfer.deliver_head({.status = 200}));

  Bytes sent;
  Bytes received;
  bool failed = false;
  // Each chunk continues one pattern numbered by the total bytes sent so far, so a lost, repeated
  // or reordered byte changes what arrives.
  const auto offer = [&](std::size_t size) {
    Bytes chunk(size);
    for (std::size_t i = 0; i < size; ++i) chunk[i] = static_cast<std::uint8_t>((sent.size() + i) * 31 % 256);
    sent.insert(sent.end(), chunk.begin(), chunk.end());
    return transfer.offer_body(reinterpret_cast<const char*>(chunk.data()), size);
  };
  // Takes one piece through transfer.read and keeps all but its last byte, the flag that must be 0
  // while more may follow.
  const auto read_piece = [&]() {
    std::optional<framework::Reply> reply;
    transfer.read(framework::Responder(
        std::make_shared<framework::FunctionSink>([&](framework::Reply r) { reply = std::move(r); })));
    ASSERT_TRUE(pump_until([&] { return reply.has_value(); }));
    ASSERT_TRUE(reply->ok);
    ASSERT_FALSE(reply->bytes.empty());
    if (reply->bytes.back() != 0) failed = true;
    received.insert(received.end(), reply->bytes.begin(), reply->bytes.end() - 1);
  };

  struct Case {
    const char* name;
    std::size_t chunk;
    std::size_t chunks;
  };
  // A case with zero chunks offers a single chunk of kMaxPiece + 5 bytes, more than one piece
  // holds, and it must still be taken whole.
  for (const Case& c : {Case{"fills the buffer, then pauses", 16 * 1024, 300}, Case{"one chunk over a piece", 0, 0},
                        Case{"a small buffer", 1000, 3}, Case{"just the low-water mark", http::kBufferLowWater, 1}}) {
    SCOPED_TRACE(c.name);
    if (c.chunks == 0) {
      ASSERT_EQ(offer(http::kMaxPiece + 5), http::Transfer::Verdict::Taken);
    } else {
      for (std::size_t i = 0; i < c.chunks; ++i) {
        if (offer(c.chunk) == http::Transfer::Verdict::Pause) {
          sent.resize(sent.size() - c.chunk);  // refused: offered again after the read, as libcurl does
          break;
        }
      }
    }
    while (received.size() < sent.size()) read_piece();
    EXPECT_FALSE(failed) << "a piece's flag byte is not 0";
    ASSERT_EQ(received.size(), sent.size());
    EXPECT_TRUE(received == sent);
  }
  transfer.cancel();
}

// The page's side of a body sent in pieces: what the bridge does for each piece of a file.
struct PutOutcome {
  // The slot is shared with the sink's callback, so an answer that comes after put_piece returns
  // still lands where the test looks.
  std::shared_ptr<std::optional<framework::Reply>> reply = std::make_shared<std::optional<framework::Reply>>();
  bool done() const { return reply->has_value(); }
};
// Hands one piece to the stream the way the bridge does. A put the stream has no room for stays
// unanswered until the transfer takes bytes, which the caller sees through done().
PutOutcome put_piece(framework::BodyStream& stream, Bytes piece) {
  PutOutcome out;
  stream.put(std::move(piece), framework::Responder(std::make_shared<framework::FunctionSink>(
                                   [slot = out.reply](framework::Reply r) { *slot = std::move(r); })));
  return out;
}

TEST_F(HttpPluginTest, ABodySentInPiecesGoesOutWhileThePageStillSendsAndHoldsTheNextPieceWhenFull) {
  constexpr std::size_t kPiece = 512 * 1024;
  constexpr std::size_t kPieces = 40;  // 20 MiB: five times what the stream may hold
  const auto whole = LoopbackServer::pattern_bytes(kPiece * kPieces);
  auto stream = framework::BodyStream::open(whole.size());
  // The stream goes into the app's resource table, and fetch finds it through that rid in the
  // bodyStream field.
  const auto body_rid = http.app().resources().add(stream);

  auto config = request("POST", server.url("/echo"), Json::array({{"Content-Type", "application/octet-stream"}}));
  config["bodyStream"] = body_rid;
  auto fetched = http.call("fetch", {{"clientConfig", config}});
  ASSERT_TRUE(fetched.ok) << HttpHarness::error_text(fetched);
  // fetch_send is started and not awaited: the echo answers only after the whole body has arrived,
  // and the body is put below.
  auto head = http.start("fetch_send", {{"rid", Json::parse(fetched.json)}});

  std::size_t held = 0;
  for (std::size_t i = 0; i < kPieces; ++i) {
    auto put = put_piece(*stream, Bytes(whole.begin() + i * kPiece, whole.begin() + (i + 1) * kPiece));
    // A put not answered at once waited for room; counting these shows the stream holds back
    // instead of growing.
    if (!put.done()) held++;
    ASSERT_TRUE(pump_until([&] { return put.done(); }, std::chrono::seconds(20))) << "piece " << i;
    ASSERT_TRUE((*put.reply)->ok) << (*put.reply)->json;
  }
  EXPECT_GT(held, 0u) << "a piece beyond the stream's room waits for the transfer to take what it holds";

  // The server hashes 20 MiB before it answers: slow under an emulator on a busy machine.
  auto answer_head = http.await(head, std::chrono::seconds(120));
  ASSERT_TRUE(answer_head.ok) << HttpHarness::error_text(answer_head);
  auto answer = Json::parse(http.read_all(Json::parse(answer_head.json)["rid"].get<std::uint32_t>()).text());
  EXPECT_EQ(answer["body_size"], whole.size());
  // The echo reports the size and hash of what it received, so the 40 pieces must have reached the
  // server complete and in order.
  EXPECT_EQ(answer["body_sha256"], sha256_hex(whole.data(), whole.size()));
  EXPECT_TRUE(http.settles_to(0)) << "the body's rid is freed with its request";

  // One body for one request.
  auto again = http.call("fetch", {{"clientConfig", config}});
  // The stream's rid was freed with the first request, so a second fetch naming it is refused.
  EXPECT_FALSE(again.ok);
}

TEST_F(HttpPluginTest, ABodyThePageCannotReadFailsItsRequestAndAnOverlongOneIsRefused) {
  // Runs once with a read failure and once with too many bytes. The 4 bytes fit the announced 10,
  // and 7 more would make 11.
  for (const bool overlong : {false, true}) {
    auto stream = framework::BodyStream::open(10);
    const auto body_rid = http.app().resources().add(stream);
    auto config = request("POST", server.url("/echo"));
    config["bodyStream"] = body_rid;
    auto fetched = http.call("fetch", {{"clientConfig", config}});
    ASSERT_TRUE(fetched.ok) << HttpHarness::error_text(fetched);
    auto head = http.start("fetch_send", {{"rid", Json::parse(fetched.json)}});
    auto first = put_piece(*stream, Bytes(4, 'a'));
    ASSERT_TRUE(pump_until([&] { return first.done(); }));
    EXPECT_TRUE((*first.reply)->ok);
    if (overlong) {
      auto second = put_piece(*stream, Bytes(7, 'b'));
      ASSERT_TRUE(pump_until([&] { return second.done(); }));
      EXPECT_EQ(HttpHarness::error_text(**second.reply), "the upload body is longer than announced");
    } else {
      // fail() ends the stream with an error, and its text must reach the waiting fetch_send.
      stream->fail("the file to upload could not be read");
    }
    auto answer = http.await(head);
    EXPECT_FALSE(answer.ok);
    // The same text fails the request after the second put was itself refused with it.
    EXPECT_THAT(HttpHarness::error_text(answer),
                HasSubstr(overlong ? "longer than announced" : "the file to upload could not be read"));
  }
  // Both the request rid and the stream rid are gone after each failure.
  EXPECT_TRUE(http.settles_to(0));
}

TEST_F(HttpPluginTest, APieceIsAnsweredWhileTheServerStillHoldsTheRest) {
  auto sent = http.send(HttpHarness::get(server.url("/held")));
  ASSERT_TRUE(sent.ok) << sent.error;
  auto first = http.call("fetch_read_body", {{"rid", sent.response_rid()}});
  ASSERT_TRUE(first.ok) << HttpHarness::error_text(first);
  EXPECT_EQ(std::string(first.bytes.begin(), first.bytes.end() - 1), "first piece");
  EXPECT_EQ(first.bytes.back(), 0);

  // The next read waits for data rather than answering empty.
  auto pending = http.start("fetch_read_body", {{"rid", sent.response_rid()}});
  // Pumps for 200 ms with nothing to wait for; a read answered early with an empty piece would
  // already be done.
  pump_until([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_FALSE(pending.done());
  server.release_held();
  auto rest = http.await(pending);
  ASSERT_TRUE(rest.ok) << HttpHarness::error_text(rest);
  EXPECT_EQ(std::string(rest.bytes.begin(), rest.bytes.end() - 1), "rest of body");
  auto end = http.call("fetch_read_body", {{"rid", sent.response_rid()}});
  ASSERT_TRUE(end.ok);
  // After the server finishes, the last read carries only the end flag, 1.
  EXPECT_EQ(end.bytes, std::vector<std::uint8_t>{1});
}

TEST_F(HttpPluginTest, EventStreamArrivesEventByEvent) {
  constexpr std::size_t kEvents = 500;
  auto sent = http.send(HttpHarness::get(server.url("/events/" + std::to_string(kEvents))));
  ASSERT_TRUE(sent.ok) << sent.error;
  EXPECT_EQ(header(sent.head, "Content-Type"), "text/event-stream");
  auto body = http.read_all(sent.response_rid());
  ASSERT_TRUE(body.ok) << body.error;
  std::string expected;
  for (std::size_t i = 0; i < kEvents; ++i) expected += LoopbackServer::event_text(i);
  // The body must equal the 500 event texts joined in order, whatever pieces they arrived in.
  EXPECT_EQ(body.text(), expected);
}

TEST_F(HttpPluginTest, ASlowReaderPausesTheTransferAndMemoryStaysBounded) {
  auto sent = http.send(HttpHarness::get(server.url("/endless")));
  ASSERT_TRUE(sent.ok) << sent.error;
  ASSERT_TRUE(http.call("fetch_read_body", {{"rid", sent.response_rid()}}).ok);

  // Nobody reads now: the server's writes must come to a stop (socket buffers and the plugin's bounded
  // buffer full) instead of the plugin pulling the endless body into memory.
  std::uint64_t last = 0;
  // Samples the server's byte count 300 ms apart; the transfer counts as stalled once two samples
  // agree and something was sent.
  const bool stalled = pump_until(
      [&] {
        const auto before = server.endless_bytes_sent();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto after = server.endless_bytes_sent();
        last = after;
        return before == after && after > 0;
      },
      std::chrono::seconds(20));
  ASSERT_TRUE(stalled) << "the server kept writing: " << last << " bytes";
  // How much was written before the stall depends on socket buffer sizes, so only a loose ceiling
  // is checked.
  EXPECT_LT(last, 64u * 1024 * 1024);

  // Reading again resumes the transfer.
  for (int i = 0; i < 64; ++i) ASSERT_TRUE(http.call("fetch_read_body", {{"rid", sent.response_rid()}}).ok);
  EXPECT_TRUE(pump_until([&] { return server.endless_bytes_sent() > last; }));
  // Ends the endless transfer, so it does not keep running after the test.
  EXPECT_TRUE(http.call("fetch_cancel_body", {{"rid", sent.response_rid()}}).ok);
}

TEST_F(HttpPluginTest, CancelMidBodyStopsTheTransferAndFreesTheHandles) {
  auto sent = http.send(HttpHarness::get(server.url("/endless")));
  ASSERT_TRUE(sent.ok) << sent.error;
  // One piece is read first, so the cancel comes while the body is flowing.
  ASSERT_TRUE(http.call("fetch_read_body", {{"rid", sent.response_rid()}}).ok);

  // Cancelling by the request rid also ends the body's transfer, and the answer is null.
  auto cancelled = http.call("fetch_cancel", {{"rid", sent.request_rid}});
  EXPECT_TRUE(cancelled.ok);
  EXPECT_EQ(cancelled.json, "null");
  EXPECT_TRUE(pump_until([&] { return server.endless_closed(); })) << "the connection is closed";
  EXPECT_TRUE(http.settles_to(0));

  // After the cancel, reads on the response rid fail with "Request cancelled", and cancels of
  // either rid still answer null, although both rids were freed.
  auto read = http.call("fetch_read_body", {{"rid", sent.response_rid()}});
  EXPECT_EQ(HttpHarness::error_text(read), "Request cancelled");
  EXPECT_EQ(http.call("fetch_cancel", {{"rid", sent.request_rid}}).json, "null") << "cancelling twice is harmless";
  EXPECT_EQ(http.call("fetch_cancel_body", {{"rid", sent.response_rid()}}).json, "null");
}

TEST_F(HttpPluginTest, CancelRejectsAReadThatIsWaiting) {
  auto sent = http.send(HttpHarness::get(server.url("/held")));
  ASSERT_TRUE(sent.ok) << sent.error;
  ASSERT_TRUE(http.call("fetch_read_body", {{"rid", sent.response_rid()}}).ok);
  // This second read waits because the server holds back the rest; cancelling the body must answer
  // it rather than leave it pending.
  auto waiting = http.start("fetch_read_body", {{"rid", sent.response_rid()}});
  EXPECT_TRUE(http.call("fetch_cancel_body", {{"rid", sent.response_rid()}}).ok);
  EXPECT_EQ(HttpHarness::error_text(http.await(waiting)), "Request cancelled");
  EXPECT_TRUE(http.settles_to(0));
}

TEST_F(HttpPluginTest, CancelBeforeSendingSendsNothing) {
  auto fetched = http.call("fetch", {{"clientConfig", HttpHarness::get(server.url("/echo"))}});
  ASSERT_TRUE(fetched.ok);
  // fetch only hands out a request rid. Nothing reaches the server, because the cancel comes
  // before fetch_send.
  const auto rid = Json::parse(fetched.json).get<std::uint32_t>();
  EXPECT_TRUE(http.call("fetch_cancel", {{"rid", rid}}).ok);
  EXPECT_EQ(HttpHarness::error_text(http.call("fetch_send", {{"rid", rid}})), "Request cancelled");
  EXPECT_TRUE(http.settles_to(0));
  EXPECT_EQ(server.requests_served(), 0u);
}

TEST_F(HttpPluginTest, ManyConcurrentRequestsStayApart) {
  constexpr int kCount = 24;
  std::vector<HttpHarness::Sent> sent;
  for (int i = 0; i < kCount; ++i) {
    // Sizes grow by 4099 bytes per request, so no two bodies have the same length.
    sent.push_back(http.send(HttpHarness::get(server.url("/bytes/" + std::to_string(100'000 + i * 4099)))));
    ASSERT_TRUE(sent.back().ok) << sent.back().error;
  }
  // Interleave the reads: one piece from each in turn.
  std::vector<std::vector<std::uint8_t>> bodies(kCount);
  std::vector<bool> ended(kCount, false);
  // Round robin over the 24 transfers: each pass reads one piece from every body not yet ended,
  // until each has answered the end flag.
  for (int open = kCount; open > 0;) {
    for (int i = 0; i < kCount; ++i) {
      if (ended[i]) continue;
      auto piece = http.call("fetch_read_body", {{"rid", sent[i].response_rid()}});
      ASSERT_TRUE(piece.ok) << HttpHarness::error_text(piece);
      if (piece.bytes.back() == 1) {
        ended[i] = true;
        --open;
      } else {
        bodies[i].insert(bodies[i].end(), piece.bytes.begin(), piece.bytes.end() - 1);
      }
    }
  }
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(bodies[i], LoopbackServer::pattern_bytes(100'000 + i * 4099)) << i;
  EXPECT_TRUE(http.settles_to(0));
}

// --- statuses without a body ------------------------------------------------------------------------

struct NoBodyCase {
  const char* method;
  const char* path;
  int status;
};

// Parameterised over answers that carry no body: 204, 304 and the answer to a HEAD request.
class HttpNoBody : public HttpPluginTest, public ::testing::WithParamInterface<NoBodyCase> {};

TEST_P(HttpNoBody, TheReadAnswersOnlyTheEndFlag) {
  const auto& c = GetParam();
  auto sent = http.send(request(c.method, server.url(c.path)));
  ASSERT_TRUE(sent.ok) << sent.error;
  EXPECT_EQ(sent.head["status"], c.status);
  EXPECT_TRUE(http.settles_to(0)) << "the page never reads these, so their rids are freed at once";
  auto read = http.call("fetch_read_body", {{"rid", sent.response_rid()}});
  ASSERT_TRUE(read.ok) << HttpHarness::error_text(read);
  // Even after its rid was freed, a read answers just the end flag instead of an unknown-rid
  // error.
  EXPECT_EQ(read.bytes, std::vector<std::uint8_t>{1});
}

INSTANTIATE_TEST_SUITE_P(Statuses, HttpNoBody,
                         ::testing::Values(NoBodyCase{"GET", "/status/204", 204}, NoBodyCase{"GET", "/status/304", 304},
                                           NoBodyCase{"HEAD", "/bytes/100", 200}));

TEST_F(HttpPluginTest, HeadKeepsTheAnnouncedLength) {
  auto sent = http.send(request("HEAD", server.url("/bytes/100")));
  ASSERT_TRUE(sent.ok) << sent.error;
  // HEAD gets no body, yet the Content-Length the server announced for /bytes/100 stays in the
  // head.
  EXPECT_EQ(header(sent.head, "Content-Length"), "100");
}

// --- headers ----------------------------------------------------------------------------------------

TEST_F(HttpPluginTest, ResponseHeadersPassThroughAsReceived) {
  auto sent = http.send(HttpHarness::get(server.url("/headers-out")));
  ASSERT_TRUE(sent.ok) << sent.error;
  EXPECT_EQ(sent.head["statusText"], "OK");
  EXPECT_EQ(sent.head["url"], server.url("/headers-out"));
  const auto headers = sent.head["headers"];
  // The dumped headers keep their names' case, the inner spaces of values, and repeated names as
  // separate pairs in arrival order.
  EXPECT_THAT(headers.dump(), HasSubstr(R"(["X-Mixed-Case-Name","Value  With   Inner Spaces"])"));
  EXPECT_THAT(headers.dump(), HasSubstr(R"(["x-lower","lower"])"));
  EXPECT_THAT(headers.dump(), HasSubstr(R"(["X-Repeated","one"],["X-Repeated","two"])"));
  EXPECT_EQ(header(sent.head, "Content-Type"), "text/plain; charset=ISO-8859-1; format=flowed");
  auto sent_keys = std::vector<std::string>();
  const auto ordered = OrderedJson::parse(sent.head_json);
  for (const auto& key : ordered.items()) sent_keys.push_back(key.key());
  // head_json is parsed as OrderedJson to see the members in the order they were answered; Json
  // would sort them by name.
  EXPECT_EQ(sent_keys, (std::vector<std::string>{"status", "statusText", "url", "headers", "rid"}));
}

TEST_F(HttpPluginTest, HeadBytesAboveAsciiArriveOneCharacterPerByte) {
  auto sent = http.send(HttpHarness::get(server.url("/raw-head")));
  ASSERT_TRUE(sent.ok) << sent.error;
  // Each byte becomes the character of the same number (as browsers read header bytes), so the page
  // can build its Headers and Response from them and recover the bytes exactly.
  EXPECT_EQ(header(sent.head, "X-Latin1"), "caf\u00e9");
  EXPECT_EQ(header(sent.head, "Content-Disposition"),
            "attachment; filename=\"\u00e6\u008a\u00a5\u00e5\u0091\u008a.txt\"");
}

TEST_F(HttpPluginTest, RequestHeadersAndContentTypeGoAsGiven) {
  const std::string body = R"({"a":1})";
  auto sent = http.send(request("POST", server.url("/echo"),
                                Json::array({{"Content-Type", "application/vnd.tessary+json; charset=utf-8"},
                                             {"X-Tessary-Desktop-Version", "0.1.48"},
                                             {"authorization", "Bearer token"}}),
                                Json(std::vector<std::uint8_t>(body.begin(), body.end()))));
  ASSERT_TRUE(sent.ok) << sent.error;
  auto echo = Json::parse(http.read_all(sent.response_rid()).text());
  // Collects every value under its header name, so a header sent twice or added on the way shows
  // up as an extra entry.
  std::map<std::string, std::vector<std::string>> seen;
  for (const auto& pair : echo["headers"]) seen[pair[0]].push_back(pair[1]);
  EXPECT_EQ(seen["Content-Type"], std::vector<std::string>{"application/vnd.tessary+json; charset=utf-8"});
  EXPECT_EQ(seen["X-Tessary-Desktop-Version"], std::vector<std::string>{"0.1.48"});
  EXPECT_EQ(seen["authorization"], std::vector<std::string>{"Bearer token"});
  // The echo lists every header the server received, so this checks that no Expect header was
  // added to the request.
  EXPECT_EQ(seen.count("Expect"), 0u);
  EXPECT_EQ(echo["body_size"], body.size());
}

TEST_F(HttpPluginTest, ABodyWithoutContentTypeGetsNoneAdded) {
  auto sent = http.send(request("POST", server.url("/echo"), Json::array(), Json::array({1, 2, 3})));
  ASSERT_TRUE(sent.ok) << sent.error;
  auto echo = Json::parse(http.read_all(sent.response_rid()).text());
  // No Content-Type may reach the server, not even a form type that clients often add to POST
  // bodies.
  for (const auto& pair : echo["headers"]) EXPECT_NE(pair[0], "Content-Type");
}

// --- scope and redirects ----------------------------------------------------------------------------

TEST_F(HttpPluginTest, UrlsOutsideTheScopeAreRefusedBeforeAnythingIsSent) {
  LoopbackServer other;
  // Three addresses outside the scope: the other server, the scoped port under the name localhost,
  // and a URL whose userinfo names the scoped host and port while its real host is the other
  // server.
  for (const auto& url :
       {other.url("/echo"), "http://localhost:" + std::to_string(server.port()) + "/echo",
        "http://127.0.0.1:" + std::to_string(server.port()) + "@127.0.0.1:" + std::to_string(other.port()) + "/echo"}) {
    auto sent = http.send(HttpHarness::get(url));
    EXPECT_FALSE(sent.ok) << url;
    EXPECT_EQ(sent.error, "url not allowed on the configured scope: " + url);
  }
  // Neither server received a request and no rid was created, so the refusal comes before any
  // connection.
  EXPECT_EQ(other.requests_served(), 0u);
  EXPECT_EQ(http.app().resources().size(), 0u);
}

TEST_F(HttpPluginTest, RedirectsInsideTheScopeAreFollowed) {
  // /redirect?to= answers with a redirect to the given target, and the head's url is the final
  // address reached.
  auto sent = http.send(HttpHarness::get(server.url("/redirect?to=/bytes/10")));
  ASSERT_TRUE(sent.ok) << sent.error;
  EXPECT_EQ(sent.head["status"], 200);
  EXPECT_EQ(sent.head["url"], server.url("/bytes/10"));
  EXPECT_EQ(http.read_all(sent.response_rid()).bytes, LoopbackServer::pattern_bytes(10));
}

TEST_F(HttpPluginTest, ARedirectLeavingTheScopeIsRefusedNotFollowed) {
  LoopbackServer other;
  const auto target = other.url("/echo");
  auto sent = http.send(HttpHarness::get(server.url("/redirect?to=" + target)));
  EXPECT_FALSE(sent.ok);
  EXPECT_EQ(sent.error, "redirect to `" + target + "` refused: the URL is outside the allowed scope");
  EXPECT_EQ(other.requests_served(), 0u);
  // The refused redirect fails fetch_send, so no response rid is handed out and the request rid is
  // freed as well.
  EXPECT_TRUE(http.settles_to(0));
}

TEST_F(HttpPluginTest, RedirectLimits) {
  // maxRedirections 0: the redirect itself is the answer.
  auto config = HttpHarness::get(server.url("/redirect?to=/bytes/10"));
  // 0 turns following off: the 302 itself is the answer, its Location as the server wrote it, and
  // its body still reads to the end.
  config["maxRedirections"] = 0;
  auto unfollowed = http.send(config);
  ASSERT_TRUE(unfollowed.ok) << unfollowed.error;
  EXPECT_EQ(unfollowed.head["status"], 302);
  EXPECT_EQ(header(unfollowed.head, "Location"), "/bytes/10");
  EXPECT_TRUE(http.read_all(unfollowed.response_rid()).ok);

  // A chain longer than allowed fails with a clear text.
  const auto hop = [&](const std::string& to) {
    char* escaped = curl_easy_escape(nullptr, to.c_str(), static_cast<int>(to.size()));
    std::string out = "/redirect?to=" + std::string(escaped);
    curl_free(escaped);
    return out;
  };
  config = HttpHarness::get(server.url(hop(hop(hop("/bytes/1")))));
  // Three redirects against a limit of 2 must fail, unlike the limit of 0 above, which returned
  // the redirect.
  config["maxRedirections"] = 2;
  auto too_many = http.send(config);
  EXPECT_FALSE(too_many.ok);
  EXPECT_EQ(too_many.error, "too many redirects (at most 2 are followed)");
}

struct RedirectMethodCase {
  int status;
  const char* expected_method;
  bool body_kept;
};

class HttpRedirectMethod : public HttpPluginTest, public ::testing::WithParamInterface<RedirectMethodCase> {};

TEST_P(HttpRedirectMethod, PostFollowsTheStandardRewrite) {
  const auto& c = GetParam();
  // Each row redirects a two-byte POST with Content-Type text/plain to /echo, which reports what
  // finally arrived.
  auto sent = http.send(request("POST", server.url("/redirect?status=" + std::to_string(c.status) + "&to=/echo"),
                                Json::array({{"Content-Type", "text/plain"}}), Json::array({104, 105})));
  ASSERT_TRUE(sent.ok) << sent.error;
  auto echo = Json::parse(http.read_all(sent.response_rid()).text());
  EXPECT_EQ(echo["method"], c.expected_method);
  // By the rows, 302 and 303 turn the POST into a GET with neither body nor Content-Type, while
  // 307 and 308 send the POST again with its 2 bytes.
  EXPECT_EQ(echo["body_size"], c.body_kept ? 2 : 0);
  bool has_type = false;
  for (const auto& pair : echo["headers"]) has_type |= pair[0] == "Content-Type";
  EXPECT_EQ(has_type, c.body_kept);
}

INSTANTIATE_TEST_SUITE_P(Statuses, HttpRedirectMethod,
                         ::testing::Values(RedirectMethodCase{302, "GET", false}, RedirectMethodCase{303, "GET", false},
                                           RedirectMethodCase{307, "POST", true},
                                           RedirectMethodCase{308, "POST", true}));

// --- proxies ----------------------------------------------------------------------------------------

const std::string kRefusedProxy =
    "invalid args `clientConfig` for command `fetch`: the `proxy` option is refused: requests use the system's proxy "
    "settings";

TEST_F(HttpPluginTest, APageSuppliedProxyIsRefusedAndReceivesNothing) {
  LoopbackServer proxy;
  auto config = HttpHarness::get(server.url("/echo"));
  config["headers"] = Json::array({{"Authorization", "Bearer secret"}});
  // The proxy is refused although the request itself is in scope, and the bearer token reaches
  // neither server.
  config["proxy"] = {{"all", proxy.origin()}};
  auto sent = http.send(config);
  EXPECT_FALSE(sent.ok);
  EXPECT_EQ(sent.error, kRefusedProxy);
  EXPECT_EQ(proxy.requests_served(), 0u);
  EXPECT_EQ(server.requests_served(), 0u);
  EXPECT_EQ(http.app().resources().size(), 0u);
}

TEST_F(HttpPluginTest, TheEnvironmentsProxyIsUsedUnlessNoProxyNamesTheHost) {
  LoopbackServer proxy;
  const auto through = [&] {
    // Sends one GET to /echo and reads its body, so that transfer is over before the environment
    // changes.
    auto sent = http.send(HttpHarness::get(server.url("/echo")));
    EXPECT_TRUE(sent.ok) << sent.error;
    if (sent.ok) http.read_all(sent.response_rid());
  };
  // Set while no transfer runs: the transfer thread reads the environment only when one starts.
  ASSERT_TRUE(platform::write_environment("http_proxy", proxy.origin()));
  // With both no_proxy spellings empty, loopback goes through the proxy, so this request reaches
  // the proxy and not the server.
  ASSERT_TRUE(platform::write_environment("no_proxy", ""));
  ASSERT_TRUE(platform::write_environment("NO_PROXY", ""));
  through();
  EXPECT_EQ(proxy.requests_served(), 1u);

  ASSERT_TRUE(platform::write_environment("no_proxy", "intranet,127.0.0.1,localhost"));
  through();
  EXPECT_EQ(proxy.requests_served(), 1u);
  EXPECT_EQ(server.requests_served(), 1u);

  // Restores the state DirectLoopback set up, for the tests that follow.
  ASSERT_TRUE(platform::write_environment("http_proxy", ""));  // empty: no proxy
  ASSERT_TRUE(platform::write_environment("NO_PROXY", "127.0.0.1,localhost"));
  http.stop_plugin();
}

// --- cookies ----------------------------------------------------------------------------------------

class HttpCookieTest : public ::testing::Test {
 protected:
  std::string read_cookie_file() {
    // The cookie file is .cookies in the data folder; when either the outer or the inner result is
    // empty, this gives an empty string.
    auto text = platform::read_small_file(data_dir + "/.cookies", http::kMaxFileBytes);
    return text && *text ? **text : std::string();
  }
  LoopbackServer server;
  ScratchFolder root{"tessary-http"};
  // Each test gets its own data folder under a scratch root.
  std::string data_dir = root.file("data/com.tessary.desktop");
};

TEST_F(HttpCookieTest, CookiesAreSharedAndSurviveARestart) {
  {
    // The first harness lives only in this block, so its plugin stops at the block's end, and the
    // cookie file must be written by then.
    HttpHarness first({server.origin() + "/**"}, data_dir);
    auto set = first.send(HttpHarness::get(server.url("/cookie/set")));
    ASSERT_TRUE(set.ok) << set.error;
    ASSERT_TRUE(first.read_all(set.response_rid()).ok);
    auto echo = first.send(HttpHarness::get(server.url("/cookie/echo")));
    ASSERT_TRUE(echo.ok) << echo.error;
    EXPECT_EQ(first.read_all(echo.response_rid()).text(), "session=abc123") << "shared by the requests of a process";
  }

  EXPECT_THAT(read_cookie_file(), HasSubstr("session\tabc123")) << "the cookie file is written";
#ifndef _WIN32
  struct stat file {
  }, folder{};
  ASSERT_EQ(stat((data_dir + "/.cookies").c_str(), &file), 0);
  // The cookie file may be read only by its owner (0600), and the data folder is 0700.
  EXPECT_EQ(file.st_mode & 0777, 0600u);
  ASSERT_EQ(stat(data_dir.c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u);
#endif

  // A new harness on the same folder means a new plugin, which must load the cookie from the file.
  HttpHarness second({server.origin() + "/**"}, data_dir);
  auto echo = second.send(HttpHarness::get(server.url("/cookie/echo")));
  ASSERT_TRUE(echo.ok) << echo.error;
  EXPECT_EQ(second.read_all(echo.response_rid()).text(), "session=abc123") << "read back after a restart";
}

TEST_F(HttpCookieTest, TheStoreIsBoundedPerHostAndEveryCookieIsWrittenAtExit) {
  {
    HttpHarness http({server.origin() + "/**"}, data_dir);
    // 12 rounds of 40 cookies make 480 cookies on one host, and the session cookie below makes
    // 481, above the per-host limit.
    for (int round = 0; round < 12; ++round) {
      auto set = http.send(HttpHarness::get(server.url("/cookie/many/40/r" + std::to_string(round))));
      ASSERT_TRUE(set.ok) << set.error;
      ASSERT_TRUE(http.read_all(set.response_rid()).ok);
    }
    auto last = http.send(HttpHarness::get(server.url("/cookie/set")));
    ASSERT_TRUE(last.ok) << last.error;
    ASSERT_TRUE(http.read_all(last.response_rid()).ok);
    // The plugin stops at once: the last answer's cookie must still reach the file.
  }
  const std::string file = read_cookie_file();
  ASSERT_FALSE(file.empty());
  std::size_t lines = 0;
  // Each stored cookie line has the path / between tabs, so counting that field counts the
  // cookies.
  for (std::size_t at = 0; (at = file.find("\t/\t", at)) != std::string::npos; ++at) ++lines;
  EXPECT_EQ(lines, http::kMaxCookiesPerHost) << "480 + 1 cookies were set on one host";
  EXPECT_THAT(file, HasSubstr("session\tabc123")) << "the newest cookie is kept";
}

// A file as an older version or a hand wrote it: comments, Windows line ends, a cookie hidden from scripts.
TEST_F(HttpCookieTest, AWrittenFileIsReadLineByLine) {
  ASSERT_TRUE(platform::create_folders(data_dir));
  // Mixes CRLF and LF line ends, a blank line, comments, a #HttpOnly_ line and a last line without
  // a newline; both cookies must be loaded.
  const std::string text =
      "# Netscape HTTP Cookie File\r\n"
      "\r\n"
      "#HttpOnly_127.0.0.1\tFALSE\t/\tFALSE\t0\thidden\tyes\r\n"
      "# a remark\n"
      "127.0.0.1\tFALSE\t/\tFALSE\t0\tplain\tone";
  ASSERT_TRUE(platform::replace_file(data_dir + "/.cookies",
                                     {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
  HttpHarness http({server.origin() + "/**"}, data_dir);
  auto echo = http.send(HttpHarness::get(server.url("/cookie/echo")));
  ASSERT_TRUE(echo.ok) << echo.error;
  const auto sent = http.read_all(echo.response_rid()).text();
  EXPECT_THAT(sent, HasSubstr("hidden=yes"));
  EXPECT_THAT(sent, HasSubstr("plain=one"));
}

// --- kept-alive connections that die ------------------------------------------------------------------

// A request goes out on the connection the previous one left open, and the server drops that
// connection as the request arrives. libcurl sends it again on a new connection only where that
// cannot repeat what the server did: an idempotent request without a body. Everything goes out on
// the kept-alive connection first; nothing is refused a reused connection to stay safe.
struct DroppedCase {
  const char* name;
  const char* method;
  // None sends no body, Held passes the bytes in data, and Streamed passes them through a
  // BodyStream whose rid is in bodyStream.
  enum class Body { None, Held, Streamed } body;
  bool sent_again;
  // Gives gtest the case name to print instead of the struct's raw bytes.
  friend void PrintTo(const DroppedCase& c, std::ostream* out) { *out << c.name; }
};

class HttpDroppedConnection : public ::testing::TestWithParam<DroppedCase> {};

TEST_P(HttpDroppedConnection, OnlyAnIdempotentRequestWithoutABodyIsSentAgain) {
  const auto& c = GetParam();
  DroppingServer server;  // declared first: the plugin lets go of its connections before the server stops
  HttpHarness http({server.url("/**")});
  // This request leaves the connection open, so the next request reuses it and is the one the
  // server drops.
  auto first = http.send(HttpHarness::get(server.url("/first")));
  ASSERT_TRUE(first.ok) << first.error;
  ASSERT_TRUE(http.read_all(first.response_rid()).ok);

  Json config = HttpHarness::get(server.url("/dropped"));
  config["method"] = c.method;
  const std::string text = R"({"run":"r-1"})";
  std::shared_ptr<framework::BodyStream> stream;
  if (c.body == DroppedCase::Body::Held) {
    config["data"] = Json::array();
    for (unsigned char byte : text) config["data"].push_back(byte);
  } else if (c.body == DroppedCase::Body::Streamed) {
    stream = framework::BodyStream::open(text.size());
    config["bodyStream"] = http.app().resources().add(stream);
    // The whole body is put and answered before fetch, so the streamed case differs from Held only
    // in how the bytes are given.
    auto put = put_piece(*stream, Bytes(text.begin(), text.end()));
    ASSERT_TRUE(pump_until([&] { return put.done(); }));
  }
  auto sent = http.send(config);

  const std::string request = std::string(c.method) + " /dropped";
  if (c.sent_again) {
    ASSERT_TRUE(sent.ok) << sent.error;
    EXPECT_EQ(sent.head["status"], 200);
    EXPECT_EQ(http.read_all(sent.response_rid()).text(), "ok");
    // Sent again: the dropped request is recorded twice, once on the kept-alive connection and
    // once on a new one, where, being first, it is answered.
    EXPECT_THAT(server.requests(), ::testing::ElementsAre("GET /first", request, request));
  } else {
    EXPECT_FALSE(sent.ok);
    EXPECT_EQ(sent.error, "error sending request for url (" + server.url("/dropped") +
                              "): the connection closed before any answer; a request that may change something "
                              "is not sent twice");
    EXPECT_THAT(server.requests(), ::testing::ElementsAre("GET /first", request))
        << "it went out once, on the kept-alive connection";
  }
  EXPECT_TRUE(http.settles_to(0));
}

// Only GET and DELETE without a body are sent again; POST and PATCH are not, even when empty, and
// neither is any request with a body.
INSTANTIATE_TEST_SUITE_P(Requests, HttpDroppedConnection,
                         ::testing::Values(DroppedCase{"Get", "GET", DroppedCase::Body::None, true},
                                           DroppedCase{"Delete", "DELETE", DroppedCase::Body::None, true},
                                           DroppedCase{"EmptyPost", "POST", DroppedCase::Body::None, false},
                                           DroppedCase{"EmptyPatch", "PATCH", DroppedCase::Body::None, false},
                                           DroppedCase{"PostWithBody", "POST", DroppedCase::Body::Held, false},
                                           DroppedCase{"PutWithBody", "PUT", DroppedCase::Body::Held, false},
                                           DroppedCase{"StreamedUpload", "POST", DroppedCase::Body::Streamed, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- failures and bad input ---------------------------------------------------------------------------

TEST(HttpNetworkFailure, AnUnreachableServerGivesCurlsText) {
  std::string origin;
  {
    LoopbackServer gone;
    origin = gone.origin();
  }  // nothing listens there now

  HttpHarness http({origin + "/**"});
  auto sent = http.send(HttpHarness::get(origin + "/x"));
  EXPECT_FALSE(sent.ok);
  // The text begins with the plugin's prefix naming the URL and contains libcurl's description of
  // the failure.
  EXPECT_THAT(sent.error, HasSubstr("error sending request for url (" + origin + "/x): "));
  EXPECT_THAT(sent.error, HasSubstr("Couldn't connect to server"));
  EXPECT_TRUE(http.settles_to(0));
  // The failed send leaves no rid behind, and cancelling its old request rid still answers null.
  EXPECT_EQ(http.call("fetch_cancel", {{"rid", sent.request_rid}}).json, "null");
}

struct BadConfigCase {
  const char* name;
  Json args;
  std::string error;
};

class HttpBadConfig : public ::testing::TestWithParam<BadConfigCase> {};

// Builds valid fetch args, then sets one key or, given a discarded value, removes it. Every config
// targets port 9 on loopback, inside the test's scope.
Json config_with(const char* key, Json value) {
  Json config = {{"method", "GET"}, {"url", "http://127.0.0.1:9/x"}, {"headers", Json::array()}, {"data", nullptr}};
  if (value.is_discarded())
    config.erase(key);
  else
    config[key] = std::move(value);
  return {{"clientConfig", config}};
}

TEST_P(HttpBadConfig, IsRefusedWithAClearText) {
  HttpHarness http({"http://127.0.0.1:9/**"});
  auto reply = http.call("fetch", GetParam().args);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(HttpHarness::error_text(reply), GetParam().error);
  // A refused config leaves the resource table empty.
  EXPECT_EQ(http.app().resources().size(), 0u);
}

const std::string kPrefix = "invalid args `clientConfig` for command `fetch`: ";

// Limits checked here: a 64-byte method, a 65536-byte URL, a 1024-byte header name, a 65536-byte
// header value, 262144 bytes of headers and 256 headers. HugeHeaders uses five 60000-byte values,
// each under the value limit but about 300000 bytes together.
INSTANTIATE_TEST_SUITE_P(
    Inputs, HttpBadConfig,
    ::testing::Values(
        BadConfigCase{
            "NoConfig", Json::object(),
            "invalid args `clientConfig` for command `fetch`: command fetch missing required key clientConfig"},
        BadConfigCase{"ConfigNotObject",
                      {{"clientConfig", "GET"}},
                      "invalid args `clientConfig` for command `fetch`: invalid type: string, expected an object"},
        BadConfigCase{"NoMethod", config_with("method", Json::value_t::discarded),
                      (kPrefix + "missing field `method`")},
        BadConfigCase{"MethodWithSpace", config_with("method", "GE T"), (kPrefix + "invalid HTTP method `GE T`")},
        BadConfigCase{"UrlNotText", config_with("url", 5),
                      (kPrefix + "invalid type: number, expected a string for `url`")},
        BadConfigCase{"RelativeUrl", config_with("url", "/api/x"), "invalid URL `/api/x`: Bad scheme"},
        BadConfigCase{"HeadersNotPairs", config_with("headers", Json::array({"Accept"})),
                      (kPrefix + "every entry of `headers` must be a [name, value] pair of strings")},
        BadConfigCase{"HeaderInjection", config_with("headers", Json::array({{"X-A", "1\r\nX-B: 2"}})),
                      (kPrefix + "invalid value for header `X-A`")},
        BadConfigCase{"HeaderNameWithColon", config_with("headers", Json::array({{"X-A: 1", "2"}})),
                      (kPrefix + "invalid header name `X-A: 1`")},
        BadConfigCase{"DataOutOfRange", config_with("data", Json::array({1, 256})),
                      (kPrefix + "`data` must hold byte values from 0 to 255")},
        BadConfigCase{"DataNotList", config_with("data", "abc"),
                      (kPrefix + "invalid type: string, expected a list of byte values or null for `data`")},
        BadConfigCase{"NegativeRedirects", config_with("maxRedirections", -1),
                      (kPrefix + "invalid type: number, expected a non-negative integer for `maxRedirections`")},
        BadConfigCase{
            "DangerCerts", config_with("danger", {{"acceptInvalidCerts", true}, {"acceptInvalidHostnames", false}}),
            "the `danger` option is refused: TLS certificate and host name verification cannot be turned off"},
        BadConfigCase{
            "DangerHostnames", config_with("danger", {{"acceptInvalidCerts", false}, {"acceptInvalidHostnames", true}}),
            "the `danger` option is refused: TLS certificate and host name verification cannot be turned off"},
        BadConfigCase{"Proxy", config_with("proxy", {{"https", "http://127.0.0.1:18001"}}), kRefusedProxy},
        BadConfigCase{"ProxyNotObject", config_with("proxy", 3), kRefusedProxy},
        BadConfigCase{"HugeMethod", config_with("method", std::string(100'000, 'G')),
                      (kPrefix + "the HTTP method is longer than 64 bytes")},
        BadConfigCase{"HugeUrl", config_with("url", "http://127.0.0.1:9/" + std::string(100'000, 'a')),
                      (kPrefix + "the URL is longer than 65536 bytes")},
        BadConfigCase{"HugeHeaderName", config_with("headers", Json::array({{std::string(2000, 'X'), "1"}})),
                      (kPrefix + "a header name is longer than 1024 bytes")},
        BadConfigCase{"HugeHeaderValue", config_with("headers", Json::array({{"X-A", std::string(70'000, 'v')}})),
                      (kPrefix + "the value of header `X-A` is longer than 65536 bytes")},
        BadConfigCase{
            "HugeHeaders",
            config_with("headers", Json(std::vector<Json>(5, Json::array({"X-A", std::string(60'000, 'v')})))),
            (kPrefix + "the headers are larger than 262144 bytes")},
        BadConfigCase{"ManyHeaders", config_with("headers", Json(std::vector<Json>(300, Json::array({"X-A", "1"})))),
                      (kPrefix + "more than 256 headers")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpBadRids, AreClearErrorsAndLeaveNothingBehind) {
  HttpHarness http({"http://127.0.0.1:9/**"});
  // An unknown rid's text names the kind expected: request for fetch_send and fetch_cancel,
  // response for the two body commands.
  EXPECT_EQ(HttpHarness::error_text(http.call("fetch_send", {{"rid", 999}})), "unknown HTTP request rid 999");
  EXPECT_EQ(HttpHarness::error_text(http.call("fetch_read_body", {{"rid", 999}})), "unknown HTTP response rid 999");
  EXPECT_EQ(HttpHarness::error_text(http.call("fetch_cancel", {{"rid", 999}})), "unknown HTTP request rid 999");
  EXPECT_EQ(HttpHarness::error_text(http.call("fetch_cancel_body", {{"rid", 999}})), "unknown HTTP response rid 999");
  // A rid given as a string is refused by type before any lookup.
  EXPECT_EQ(HttpHarness::error_text(http.call("fetch_send", {{"rid", "1"}})),
            "invalid args `rid` for command `fetch_send`: invalid type: string, expected a non-negative integer");
  // A rid beyond the table's range is refused, not cut down to a smaller one that may exist.
  auto fetched = http.call("fetch", {{"clientConfig", config_with("method", "GET")["clientConfig"]}});
  ASSERT_TRUE(fetched.ok);
  const auto rid = Json::parse(fetched.json).get<std::uint64_t>();
  // rid + 2^32 would equal rid if cut to 32 bits and so would name the live request; instead it is
  // refused, and the one entry stays.
  EXPECT_EQ(HttpHarness::error_text(http.call("fetch_cancel", {{"rid", rid + (std::uint64_t{1} << 32)}})),
            "invalid args `rid` for command `fetch_cancel`: handle " + std::to_string(rid + (std::uint64_t{1} << 32)) +
                " is out of range");
  EXPECT_EQ(http.app().resources().size(), 1u);
  ASSERT_TRUE(http.call("fetch_cancel", {{"rid", rid}}).ok);
  EXPECT_TRUE(http.settles_to(0));
  // A missing rid key is refused, and nothing above left an entry behind.
  EXPECT_EQ(HttpHarness::error_text(http.call("fetch_read_body", Json::object())),
            "invalid args `rid` for command `fetch_read_body`: command fetch_read_body missing required key rid");
  EXPECT_EQ(http.app().resources().size(), 0u);
}

TEST_F(HttpPluginTest, ReadsAfterTheEndAndSendingTwiceAreClearErrors) {
  auto fetched = http.call("fetch", {{"clientConfig", HttpHarness::get(server.url("/bytes/5"))}});
  const auto rid = Json::parse(fetched.json).get<std::uint32_t>();
  auto head = http.call("fetch_send", {{"rid", rid}});
  ASSERT_TRUE(head.ok);
  EXPECT_EQ(HttpHarness::error_text(http.call("fetch_send", {{"rid", rid}})),
            "the HTTP request rid " + std::to_string(rid) + " was already sent");
  const auto response = Json::parse(head.json)["rid"].get<std::uint32_t>();
  EXPECT_TRUE(http.read_all(response).ok);
  EXPECT_EQ(HttpHarness::error_text(http.call("fetch_read_body", {{"rid", response}})),
            "the response body was already read to the end");
  EXPECT_TRUE(http.settles_to(0));
  // Reading past the end gives the same text before and after the response rid is freed, while
  // cancelling it still answers null.
  EXPECT_EQ(HttpHarness::error_text(http.call("fetch_read_body", {{"rid", response}})),
            "the response body was already read to the end");
  EXPECT_EQ(http.call("fetch_cancel_body", {{"rid", response}}).json, "null");
}

TEST_F(HttpPluginTest, UnknownCommandsAreLeftToTheFramework) {
  auto pending = http.start("fetch_everything", Json::object());
  // The harness fills in "not handled" when invoke returns false, so this checks that the plugin
  // declines fetch_everything instead of answering it.
  EXPECT_EQ(HttpHarness::error_text(**pending.reply), "not handled");
}

TEST_F(HttpPluginTest, StoppingThePluginAnswersWhatStillWaits) {
  auto sent = http.send(HttpHarness::get(server.url("/held")));
  ASSERT_TRUE(sent.ok);
  // One piece is read first, so the next read has to wait for the held rest.
  ASSERT_TRUE(http.call("fetch_read_body", {{"rid", sent.response_rid()}}).ok);
  auto waiting = http.start("fetch_read_body", {{"rid", sent.response_rid()}});
  // Destroying the plugin must answer the read still waiting on held data instead of leaving its
  // responder unanswered.
  http.stop_plugin();
  EXPECT_EQ(HttpHarness::error_text(http.await(waiting)), "Request cancelled");
}

}  // namespace
}  // namespace tessary::testing
