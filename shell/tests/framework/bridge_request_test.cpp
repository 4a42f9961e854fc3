/*
 * Tests how a bridge message from the page is read and answered. parse_bridge_fields turns the
 * JSON object into BridgeFields, mapping the one-letter keys to named members. read_request then
 * decides what a command's arguments are: parsed JSON, a base64 body with its headers, or raw text
 * for commands in the text list. Upload steps go through answer_upload_step, which opens
 * BodyStreams in a ResourceTable, feeds them pieces and answers each step once through a
 * Responder. The BodyStreamPlaces tests call BodyStream::open with explicit times to check how the
 * kMaxOpen places are won back from bodies that stall.
 */
#include "framework/bridge_request.h"

#include <gtest/gtest.h>

#include "framework/body_stream.h"
#include "support/command_harness.h"

namespace tessary::framework {
namespace {

// A refused message fails the test but still yields empty fields, so the caller goes on and
// reports its own failures.
BridgeFields fields_of(std::string_view text) {
  auto fields = parse_bridge_fields(text);
  EXPECT_TRUE(fields) << text;
  return fields ? std::move(fields).value() : BridgeFields{};
}

TEST(BridgeFields, MembersAreReadAsTheScriptWritesThem) {
  // The keys map as n token, c command, a arguments, b body, h body headers, s step, l length, u
  // upload, t shared piece and i id; id comes back as text although it was sent as a number.
  const auto fields = fields_of(
      R"({"n":"tok","c":"plugin:fs|write_file","a":"{\"x\":1}","b":"AQID","h":"{}","s":"put","l":12,"u":3,"t":"p1","i":42})");
  EXPECT_EQ(fields.token, "tok");
  EXPECT_EQ(fields.command, "plugin:fs|write_file");
  EXPECT_EQ(fields.arguments, R"({"x":1})");
  EXPECT_TRUE(fields.has_body);
  EXPECT_EQ(fields.body, "AQID");
  EXPECT_EQ(fields.body_headers, "{}");
  EXPECT_TRUE(fields.has_step);
  EXPECT_EQ(fields.step, "put");
  EXPECT_EQ(fields.length, 12);
  EXPECT_EQ(fields.upload, 3);
  EXPECT_EQ(fields.shared_piece, "p1");
  EXPECT_EQ(fields.id, "42");
}

TEST(BridgeFields, MissingOrMistypedMembersReadAsEmpty) {
  // Members of the wrong type take their defaults: empty text, a length of -1 and an upload of 0.
  const auto fields = fields_of(R"({"n":7,"c":null,"a":{"x":1},"l":"12","u":[3],"t":false})");
  EXPECT_EQ(fields.token, "");
  EXPECT_EQ(fields.command, "");
  EXPECT_EQ(fields.arguments, "");
  EXPECT_FALSE(fields.has_body);
  EXPECT_FALSE(fields.has_step);
  EXPECT_EQ(fields.length, -1);
  EXPECT_EQ(fields.upload, 0);
  EXPECT_EQ(fields.shared_piece, "");
  EXPECT_EQ(fields.id, "");
  // Present but not text: still a body or a step, as on a script message.
  EXPECT_TRUE(fields_of(R"({"b":null})").has_body);
  EXPECT_TRUE(fields_of(R"({"s":1})").has_step);
}

TEST(BridgeFields, OnlyAJsonObjectIsAMessage) {
  // The last two entries nest arrays 100 deep, at the top and inside i; both are refused with the
  // same not-an-object message.
  for (const std::string& text :
       std::vector<std::string>{"", "[]", "\"n\"", "42", "null", "{", R"({"n":"a"} x)", "{\"n\":NaN}",
                                std::string(100, '[') + std::string(100, ']'),
                                "{\"i\":" + std::string(100, '[') + std::string(100, ']') + "}"}) {
    auto fields = parse_bridge_fields(text);
    ASSERT_FALSE(fields) << text;
    EXPECT_EQ(fields.error(), "command refused: the message is not a JSON object") << text;
  }
}

TEST(BridgeRequest, ArgumentsBodiesAndArgumentTextAreReadOrRefused) {
  // Only commands in this list may take argument text that is not JSON.
  const std::vector<std::string> text_commands{"open_paper_word_document"};
  struct Case {
    const char* message;
    const char* error;  // empty when read
  };
  // A missing a fails for ordinary commands just like bad JSON. When b is present, h is parsed as
  // the header object, and its errors use the arguments message.
  for (const auto& c : {
           Case{R"({"c":"desktop_environment","a":"{}"})", ""},
           Case{R"({"c":"plugin:fs|write_file","b":"AQID","h":"{\"path\":\"/tmp/x\"}"})", ""},
           Case{R"({"c":"open_paper_word_document","a":"not json at all"})", ""},
           Case{R"({"c":"desktop_environment","a":"{"})", "invalid args: the command's arguments are not valid JSON: "},
           Case{R"({"c":"desktop_environment"})", "invalid args: the command's arguments are not valid JSON: "},
           Case{R"({"c":"plugin:fs|write_file","b":"AQ","h":"{}"})",
                "invalid byte body: the payload is not valid base64"},
           Case{R"({"c":"plugin:fs|write_file","b":"AQID","h":"{"})",
                "invalid args: the command's arguments are not valid JSON: "},
       }) {
    auto request = read_request(fields_of(c.message), text_commands);
    // An empty expected error means the message must be read.
    if (*c.error == '\0') {
      EXPECT_TRUE(request) << c.message;
    } else {
      ASSERT_FALSE(request) << c.message;
      EXPECT_TRUE(request.error().starts_with(c.error)) << c.message << ": " << request.error();
    }
  }

  // The numeric n header is dropped, leaving only the text value path.
  auto body = read_request(fields_of(R"({"c":"plugin:fs|write_file","b":"AQID","h":"{\"path\":\"/tmp/x\",\"n\":1}"})"),
                           text_commands);
  ASSERT_TRUE(body);
  ASSERT_TRUE(body->raw_body());
  EXPECT_EQ(body->raw_body()->bytes, (Bytes{1, 2, 3}));
  EXPECT_EQ(body->raw_body()->headers, (std::map<std::string, std::string>{{"path", "/tmp/x"}}));

  // Argument text is kept exactly as sent, even when it is not balanced JSON.
  auto text = read_request(fields_of(R"({"c":"open_paper_word_document","a":"[1, 2"})"), text_commands);
  ASSERT_TRUE(text && text->argument_text());
  EXPECT_EQ(text->argument_text()->text, "[1, 2");

  // A command outside the text list gets its arguments as parsed JSON.
  auto args = read_request(fields_of(R"({"c":"x","a":"{\"rid\":3}"})"), text_commands);
  ASSERT_TRUE(args && args->json_args());
  EXPECT_EQ((*args->json_args())["rid"], 3);
}

// Runs one upload step and waits for its one reply.
class UploadSteps : public ::testing::Test {
 protected:
  // The resolver knows only the shared token shared-1, which holds the bytes 9, 9. After the first
  // reply the test pumps another 5 ms, so a second reply would be counted, and exactly one is
  // expected.
  Reply step(const std::string& message) {
    std::optional<Reply> reply;
    int replies = 0;
    answer_upload_step(fields_of(message), resources_, Responder(std::make_shared<FunctionSink>([&](Reply r) {
                         ++replies;
                         reply = std::move(r);
                       })),
                       [this](std::string_view token) -> std::optional<Bytes> {
                         if (token != "shared-1") return std::nullopt;
                         return Bytes{9, 9};
                       });
    EXPECT_TRUE(testing::pump_until([&] { return reply.has_value(); })) << message;
    // The condition never holds, so pump_until runs the full 5 ms and gives a duplicate reply time
    // to arrive.
    testing::pump_until([] { return false; }, std::chrono::milliseconds(5));
    EXPECT_EQ(replies, 1) << message;
    // With no reply the failure is already recorded, and an empty Reply lets the caller carry on.
    return reply.value_or(Reply{});
  }

  // Gives nullptr once a rid has been closed, which the close test relies on.
  std::shared_ptr<BodyStream> stream(Rid rid) { return resources_.get<BodyStream>(rid); }

  // Holds the upload bodies across the steps of one test; gtest builds a fresh fixture for each
  // test.
  ResourceTable resources_;
};

TEST_F(UploadSteps, OpenAnswersARidForAWholeLength) {
  // The open reply's JSON is the new rid as a bare number, which stoul reads.
  const auto opened = step(R"({"s":"open","l":5})");
  ASSERT_TRUE(opened.ok);
  const auto rid = static_cast<Rid>(std::stoul(opened.json));
  ASSERT_TRUE(stream(rid));
  EXPECT_EQ(stream(rid)->length(), 5u);

  for (const char* message : {R"({"s":"open"})", R"({"s":"open","l":-1})", R"({"s":"open","l":1.5})",
                              R"({"s":"open","l":"5"})", R"({"s":"open","l":9007199254740992})"}) {
    const auto refused = step(message);
    EXPECT_FALSE(refused.ok) << message;
    EXPECT_EQ(refused.json, R"("invalid upload body: the length is not a whole number of bytes")") << message;
  }
  EXPECT_TRUE(step(R"({"s":"open","l":9007199254740991})").ok);
}

TEST_F(UploadSteps, PiecesGoToTheirUploadAsTextOrSharedMemory) {
  // The rid is kept as JSON text and spliced unquoted into later messages as the u number.
  const auto rid = step(R"({"s":"open","l":5})").json;
  // A put answers null. Pieces append in order, so the text piece 1,2,3 and the shared piece 9,9
  // fill the five bytes opened.
  EXPECT_EQ(step(R"({"s":"put","u":)" + rid + R"(,"b":"AQID"})").json, "null");
  EXPECT_EQ(step(R"({"s":"put","u":)" + rid + R"(,"t":"shared-1"})").json, "null");
  char out[8];
  // An eight-byte buffer still yields five bytes, all that was put.
  const auto read = stream(static_cast<Rid>(std::stoul(rid)))->read(out, sizeof out);
  ASSERT_EQ(read.size, 5u);
  EXPECT_EQ(Bytes(out, out + 5), (Bytes{1, 2, 3, 9, 9}));
}

TEST_F(UploadSteps, BadStepsAreRefusedWithTheirReason) {
  const auto rid = step(R"({"s":"open","l":5})").json;
  // kMaxPiece / 3 * 4 base64 characters decode to kMaxPiece bytes, and the extra 8 characters add
  // 6 more. That pushes the piece past the limit the error names as 1048576 bytes, while the
  // length stays a multiple of 4.
  const std::string oversized(BodyStream::kMaxPiece / 3 * 4 + 8, 'A');
  struct Case {
    std::string message;
    std::string json;
  };
  for (const auto& c : {
           // An unknown, missing, too large or negative upload id all get the same stopped reply.
           Case{R"({"s":"put","u":999,"b":"AQID"})", R"("the upload was stopped")"},
           Case{R"({"s":"put","b":"AQID"})", R"("the upload was stopped")"},
           Case{R"({"s":"put","u":1e10,"b":"AQID"})", R"("the upload was stopped")"},
           Case{R"({"s":"put","u":-1,"b":"AQID"})", R"("the upload was stopped")"},
           Case{R"({"s":"put","u":)" + rid + R"(,"t":"never-sent"})", R"("the shared upload piece did not arrive")"},
           Case{R"({"s":"put","u":)" + rid + R"(,"b":"AQ"})",
                R"("invalid byte body: the payload is not valid base64")"},
           Case{R"({"s":"put","u":)" + rid + R"(,"b":")" + oversized + R"("})",
                R"("an upload body piece is larger than 1048576 bytes")"},
           Case{R"({"s":"rewind","u":)" + rid + "}", R"("invalid upload body step")"},
       }) {
    const auto reply = step(c.message);
    EXPECT_FALSE(reply.ok) << c.message.substr(0, 80);
    EXPECT_EQ(reply.json, c.json) << c.message.substr(0, 80);
  }
}

TEST_F(UploadSteps, FailEndsTheUploadWithTheReason) {
  const auto rid = step(R"({"s":"open","l":5})").json;
  // fail answers the page with null and leaves the stream Failed, with a fixed reason for whoever
  // reads it.
  EXPECT_EQ(step(R"({"s":"fail","u":)" + rid + "}").json, "null");
  auto body = stream(static_cast<Rid>(std::stoul(rid)));
  char out[8];
  EXPECT_EQ(body->read(out, sizeof out).state, BodyStream::State::Failed);
  EXPECT_EQ(body->failure(), "the file to upload could not be read");
}

TEST_F(UploadSteps, OnlySoManyUploadsAreOpenAtOnce) {
  std::vector<std::string> rids;
  // Fills every place, so the next open is refused until close_all frees them.
  for (int i = 0; i < BodyStream::kMaxOpen; ++i) {
    const auto opened = step(R"({"s":"open","l":1})");
    ASSERT_TRUE(opened.ok);
    rids.push_back(opened.json);
  }
  EXPECT_EQ(step(R"({"s":"open","l":1})").json, R"("too many upload bodies are open")");
  resources_.close_all();
  EXPECT_TRUE(step(R"({"s":"open","l":1})").ok);
}

TEST_F(UploadSteps, CloseGivesUpABodyAndItsPlace) {
  std::vector<std::string> rids;
  for (int i = 0; i < BodyStream::kMaxOpen; ++i) rids.push_back(step(R"({"s":"open","l":1})").json);
  EXPECT_FALSE(step(R"({"s":"open","l":1})").ok);
  // close removes the rid and frees its place, so a later put on it is stopped and one new open
  // succeeds.
  EXPECT_EQ(step(R"({"s":"close","u":)" + rids.front() + "}").json, "null");
  EXPECT_FALSE(stream(static_cast<Rid>(std::stoul(rids.front()))));
  EXPECT_EQ(step(R"({"s":"put","u":)" + rids.front() + R"(,"b":"AQ=="})").json, R"("the upload was stopped")");
  EXPECT_TRUE(step(R"({"s":"open","l":1})").ok);
  resources_.close_all();
}

TEST(BodyStreamPlaces, ABodyNeverSentGivesBackItsPlaceAfterTheBound) {
  // Times are passed in, so the bounds are tested without waiting. With every place held, an open
  // at start + kUnsentBound stops the bodies that were opened but never claimed. One second
  // earlier it stops nothing. The claimed body keeps its place.
  const auto start = BodyStream::Clock::now();
  std::vector<std::shared_ptr<BodyStream>> left;
  for (int i = 0; i < BodyStream::kMaxOpen; ++i) left.push_back(BodyStream::open(1, start));
  // A request took one of them: it is being sent, however long that takes.
  auto taken = left.back();
  ASSERT_TRUE(taken->claim());
  EXPECT_FALSE(BodyStream::open(1, start + BodyStream::kUnsentBound - std::chrono::seconds(1)));

  // At the bound the kMaxOpen - 1 unclaimed bodies are stopped, and this open takes one of the
  // freed places.
  auto fresh = BodyStream::open(1, start + BodyStream::kUnsentBound);
  ASSERT_TRUE(fresh);
  char out[1];
  EXPECT_EQ(left.front()->read(out, 1).state, BodyStream::State::Failed);
  EXPECT_EQ(left.front()->failure(), "the upload body was opened but never sent");
  // A stopped body cannot be taken by a request any more; the taken one goes on.
  EXPECT_FALSE(left.front()->claim());
  EXPECT_EQ(taken->failure(), "");
  // The places given back are there for new bodies; the taken one still holds its own.
  std::vector<std::shared_ptr<BodyStream>> more;
  // Starting at 2 opens kMaxOpen - 2 more. With fresh and taken that fills every place, so the
  // last open is refused.
  for (int i = 2; i < BodyStream::kMaxOpen; ++i) more.push_back(BodyStream::open(1, start + BodyStream::kUnsentBound));
  for (const auto& body : more) EXPECT_TRUE(body);
  EXPECT_FALSE(BodyStream::open(1, start + BodyStream::kUnsentBound));
}

TEST(BodyStreamPlaces, ABodyTakenButNeverFedGivesBackItsPlaceOnceAllAreTaken) {
  // Every place is claimed. All but the last read once at start and see Wait; the last never
  // reads. Only the first is then fed. At start + kUnfedBound the ones that were claimed, read and
  // left unfed are failed, while the fed one and the one that never read keep going.
  const auto start = BodyStream::Clock::now();
  const auto after = [&](std::chrono::seconds s) { return start + s; };
  std::vector<std::shared_ptr<BodyStream>> taken;
  char out[1];
  for (int i = 0; i < BodyStream::kMaxOpen; ++i) {
    taken.push_back(BodyStream::open(1, start));
    ASSERT_TRUE(taken.back()->claim());
  }
  // All but the last request ask for bytes; the last has not started reading: it waits on its request.
  for (int i = 0; i + 1 < BodyStream::kMaxOpen; ++i)
    EXPECT_EQ(taken[i]->read(out, 1, start).state, BodyStream::State::Wait);
  // The page feeds the first, late but within the bound.
  taken.front()->put(Bytes{7}, Responder(std::make_shared<FunctionSink>([](Reply) {})));
  EXPECT_FALSE(BodyStream::open(1, after(BodyStream::kUnfedBound - std::chrono::seconds(1))));

  auto fresh = BodyStream::open(1, after(BodyStream::kUnfedBound));
  ASSERT_TRUE(fresh);
  for (int i = 1; i + 1 < BodyStream::kMaxOpen; ++i) {
    EXPECT_EQ(taken[i]->read(out, 1).state, BodyStream::State::Failed);
    EXPECT_EQ(taken[i]->failure(), "the upload body was taken but never fed");
  }
  // The first was fed the byte 7, so it reads Data.
  EXPECT_EQ(taken.front()->read(out, 1).state, BodyStream::State::Data);
  EXPECT_EQ(taken.front()->failure(), "");
  EXPECT_EQ(taken.back()->failure(), "");
}

TEST(BodyStreamPlaces, ATakenBodyWaitingOnThePageKeepsItsPlaceWhilePlacesAreFree) {
  // With places still free, a claimed body waiting ten times kUnfedBound is left alone; an open
  // that finds a free place reclaims nothing.
  const auto start = BodyStream::Clock::now();
  auto taken = BodyStream::open(1, start);
  ASSERT_TRUE(taken->claim());
  char out[1];
  EXPECT_EQ(taken->read(out, 1, start).state, BodyStream::State::Wait);
  auto other = BodyStream::open(1, start + BodyStream::kUnfedBound * 10);
  ASSERT_TRUE(other);
  EXPECT_EQ(taken->failure(), "");
}

}  // namespace
}  // namespace tessary::framework
