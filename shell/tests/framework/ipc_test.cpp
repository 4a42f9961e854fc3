/*
 * Tests how command answers and events travel back to the page. Responder answers a command once
 * through a ReplySink, Channel numbers events in the order they were sent, Runtime turns
 * exceptions from blocking tasks into error texts, and ResourceTable hands out rids for closable
 * resources. Replies arrive through the main loop, so each test pumps it with pump_until before
 * checking what came.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/channel.h"
#include "framework/resource_table.h"
#include "framework/runtime.h"
#include "support/command_harness.h"

namespace tessary::framework {
namespace {

// Three responders share one sink. The first answers and then tries again, the second is destroyed
// unanswered, and the third is moved to a worker thread and rejected there. Exactly three replies
// arrive: the late reject_text is dropped, and the dropped responder sends a fixed rejection.
TEST(Responder, AnswersExactlyOnceAndRejectsWhenDropped) {
  std::vector<Reply> replies;
  auto sink = std::make_shared<FunctionSink>([&](Reply reply) { replies.push_back(std::move(reply)); });
  {
    Responder responder(sink);
    OrderedJson answer = OrderedJson::object();
    answer["target"] = "local";
    answer["apiBaseUrl"] = "x";
    responder.resolve(answer);
    responder.reject_text("ignored: already answered");
  }
  { Responder dropped(sink); }
  {
    Responder from_worker(sink);
    std::thread([r = std::move(from_worker)]() mutable {
      r.reject_record(Json{{"operation", "read"}, {"message", "m"}});
    }).join();
  }
  ASSERT_TRUE(testing::pump_until([&] { return replies.size() == 3; }));
  EXPECT_TRUE(replies[0].ok);
  EXPECT_EQ(replies[0].json, R"({"target":"local","apiBaseUrl":"x"})");
  EXPECT_FALSE(replies[1].ok);
  EXPECT_EQ(replies[1].json, R"("the command ended without an answer")");
  EXPECT_FALSE(replies[2].ok);
  EXPECT_EQ(replies[2].json, R"({"message":"m","operation":"read"})");  // records: members sorted by name
}

// The bridge's sink holds WebKit's reply and the page's script context, which only the main thread may
// release: a responder answered on a worker and dropped there after the answer went out must not release it.
TEST(Responder, ReleasesItsSinkOnTheMainThread) {
  // Records the thread its destructor runs on and flags delivery; it is destroyed when the last
  // shared_ptr to the sink goes.
  struct ThreadNotingSink : ReplySink {
    std::atomic<bool>* delivered;
    std::thread::id* released_on;
    ThreadNotingSink(std::atomic<bool>* d, std::thread::id* r) : delivered(d), released_on(r) {}
    ~ThreadNotingSink() override { *released_on = std::this_thread::get_id(); }
    void deliver(Reply) override { *delivered = true; }
  };
  std::atomic<bool> delivered = false;
  std::atomic<bool> may_drop = false;
  std::thread::id released_on;
  Responder responder(std::make_shared<ThreadNotingSink>(&delivered, &released_on));
  std::thread worker([r = std::move(responder), &may_drop]() mutable {
    Responder answered = std::move(r);
    answered.resolve_null();
    while (!may_drop) std::this_thread::yield();  // the answer is delivered before this responder goes
  });
  // Delivery is awaited before may_drop is set, so the responder's last owner goes away on the
  // worker after the answer went out, which is the case under test.
  ASSERT_TRUE(testing::pump_until([&] { return delivered.load(); }));
  may_drop = true;
  worker.join();
  // Pumps for 20 ms with a condition that never holds, so a release posted to the main loop has
  // run before the thread is checked.
  testing::pump_until([] { return false; }, std::chrono::milliseconds(20));
  EXPECT_EQ(released_on, std::this_thread::get_id());
}

TEST(Responder, InvalidUtf8NeverThrows) {
  std::optional<Reply> reply;
  Responder responder(std::make_shared<FunctionSink>([&](Reply r) { reply = std::move(r); }));
  // The byte 0xff never occurs in UTF-8, so this text cannot become a JSON string as it is; a
  // rejection must still arrive.
  responder.reject_text(std::string("bad \xff byte"));
  ASSERT_TRUE(testing::pump_until([&] { return reply.has_value(); }));
  EXPECT_FALSE(reply->ok);
}

TEST(Channel, MessagesKeepTheirOrderAcrossThreads) {
  std::vector<std::uint64_t> indexes;
  Channel channel(9, [&](std::uint64_t id, std::uint64_t index, std::string) {
    EXPECT_EQ(id, 9u);
    indexes.push_back(index);
  });
  // The channel is copied into the worker, and its 100 sends must reach the callback with id 9 and
  // indexes 0 to 99 in order.
  std::thread([channel] {
    for (int i = 0; i < 100; ++i) channel.send(OrderedJson{{"event", "Progress"}});
  }).join();
  ASSERT_TRUE(testing::pump_until([&] { return indexes.size() == 100; }));
  for (std::uint64_t i = 0; i < indexes.size(); ++i) EXPECT_EQ(indexes[i], i);
  // from_arg accepts only an object carrying a $channel id; a plain string yields no channel.
  EXPECT_FALSE(Channel::from_arg(Json("not a channel"), {}));
  EXPECT_EQ(Channel::from_arg(Json{{"$channel", 4}}, {})->id(), 4u);
}

TEST(Runtime, BlockingTaskFailuresBecomeTexts) {
  std::optional<Result<int, std::string>> thrown, plain;
  Runtime::instance().run_blocking([]() -> int { throw std::runtime_error("boom"); },
                                   [&](Result<int, std::string> r) { Runtime::post_main([&, r]() { thrown = r; }); });
  Runtime::instance().run_blocking([]() -> int { throw 42; },
                                   [&](Result<int, std::string> r) { Runtime::post_main([&, r]() { plain = r; }); });
  ASSERT_TRUE(testing::pump_until([&] { return thrown && plain; }));
  // Both texts start with "task "; a std::exception adds its message, while any other thrown
  // value, here an int, ends at " panicked".
  EXPECT_TRUE(thrown->error().starts_with("task "));
  EXPECT_TRUE(thrown->error().ends_with(" panicked with message \"boom\"")) << thrown->error();
  EXPECT_TRUE(plain->error().ends_with(" panicked")) << plain->error();
}

TEST(ResourceTable, ClosesOnceAndIgnoresUnknownRids) {
  struct Counted : Resource {
    int* closes;
    explicit Counted(int* c) : closes(c) {}
    void close() override { ++*closes; }
  };
  int closes = 0;
  ResourceTable table;
  const auto first = table.add(std::make_shared<Counted>(&closes));
  const auto second = table.add(std::make_shared<Counted>(&closes));
  // Each add returns a new rid, and close runs close() only once. A repeated or unknown rid gives
  // false, and the closed entry disappears from get and size.
  EXPECT_NE(first, second);
  EXPECT_NE(table.get<Counted>(first), nullptr);
  EXPECT_TRUE(table.close(first));
  EXPECT_FALSE(table.close(first));
  EXPECT_FALSE(table.close(12345));
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(table.get<Counted>(first), nullptr);
  EXPECT_EQ(table.size(), 1u);
}

}  // namespace
}  // namespace tessary::framework
