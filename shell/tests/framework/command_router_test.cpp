/*
 * Tests the order in which CommandRouter decides a request. A plugin:<name>|<cmd> command is first
 * checked against the grant for the context's window, then sent to the plugin of that name. Other
 * commands go to the fallback handler. A command no one answers, whether the plugin or handler
 * returns false or there is no handler, gets "Command X not found". EchoPlugin stands in for real
 * plugins, and route_one pumps events until the Responder has sent its reply.
 */
#include "framework/command_router.h"

#include <gtest/gtest.h>

#include "framework/context.h"
#include "support/command_harness.h"

namespace tessary::framework {
namespace {

// Answers "echo" with its arguments; knows no other command.
class EchoPlugin final : public Plugin {
 public:
  explicit EchoPlugin(std::string name) : name_(std::move(name)) {}
  std::string_view name() const override { return name_; }
  // Returning false for anything but echo makes the router report the command as not found.
  bool invoke(std::string_view command, InvokeRequest& request, Responder& responder, AppHandle&) override {
    if (command != "echo") return false;
    responder.resolve(OrderedJson{{"plugin", name_}, {"args", *request.json_args()}});
    return true;
  }

 private:
  std::string name_;
};

// Grants the listed commands to the window labelled main only.
ApplicationContext granted(std::initializer_list<const char*> commands) {
  ApplicationContext context;
  context.main_window.label = "main";
  context.capability.windows = {"main"};
  for (const char* command : commands) context.capability.commands.emplace(command);
  return context;
}

struct Routed {
  Reply reply;
  int handler_calls = 0;
};

// handler_calls is passed by reference, so the count returned is the running total across calls.
Routed route_one(CommandRouter& router, testing::FakeAppHandle& app, const std::string& command, int& handler_calls) {
  std::optional<Reply> reply;
  router.route(InvokeRequest{command, Json{{"x", 1}}},
               Responder(std::make_shared<FunctionSink>([&](Reply r) { reply = std::move(r); })), app);
  EXPECT_TRUE(testing::pump_until([&] { return reply.has_value(); })) << command;
  return {reply.value_or(Reply{}), handler_calls};
}

TEST(CommandRouter, GrantPluginAndHandlerEachAnswerOnce) {
  int handler_calls = 0;
  std::vector<std::unique_ptr<Plugin>> plugins;
  plugins.push_back(std::make_unique<EchoPlugin>("fs"));
  plugins.push_back(std::make_unique<EchoPlugin>("http"));
  CommandRouter router(std::move(plugins), [&](InvokeRequest& request, Responder& responder, AppHandle&) {
    ++handler_calls;
    if (request.command == "declined") return false;
    if (request.command == "answers_then_declines") {
      responder.resolve_null();
      // The test expects null for this command, so a reply already sent is not followed by a
      // not-found reply.
      return false;
    }
    if (request.command != "desktop_environment") return false;
    responder.resolve(OrderedJson("local"));
    return true;
  });
  testing::FakeAppHandle app(granted({"plugin:fs|echo", "plugin:http|echo", "plugin:fs|missing", "plugin:gone|echo"}));

  struct Case {
    std::string command;
    bool ok;
    std::string json;
  };
  // The 10-byte prefix plus 300 x's makes 310 bytes, and a name this long is reported by its
  // length instead of in full.
  const std::string long_name = "plugin:fs|" + std::string(300, 'x');
  for (
      const auto& c : {
          Case{"plugin:fs|echo", true, R"({"plugin":"fs","args":{"x":1}})"},
          Case{"plugin:http|echo", true, R"({"plugin":"http","args":{"x":1}})"},
          // Not in the grant: refused before any plugin sees it.
          Case{"plugin:dialog|save", false,
               R"("plugin:dialog|save not allowed on window \"main\": the capability grants no such command")"},
          Case{"plugin:fs|echo2", false,
               R"("plugin:fs|echo2 not allowed on window \"main\": the capability grants no such command")"},
          Case{
              long_name, false,
              R"("(a command name of 310 bytes) not allowed on window \"main\": the capability grants no such command")"},
          // Granted, but no such plugin or command.
          Case{"plugin:fs|missing", false, R"("Command plugin:fs|missing not found")"},
          Case{"plugin:gone|echo", false, R"("Command plugin:gone|echo not found")"},
          // The rest goes to the handler.
          Case{"desktop_environment", true, R"("local")"},
          Case{"declined", false, R"("Command declined not found")"},
          Case{"answers_then_declines", true, "null"},
          Case{"plugin:", false, R"("plugin: not allowed on window \"main\": the capability grants no such command")"},
      }) {
    const auto routed = route_one(router, app, c.command, handler_calls);
    EXPECT_EQ(routed.reply.ok, c.ok) << c.command;
    EXPECT_EQ(routed.reply.json, c.json) << c.command;
  }
  // The three are desktop_environment, declined and answers_then_declines.
  EXPECT_EQ(handler_calls, 3);  // plugin commands never reach the handler
}

TEST(CommandRouter, ARefusalNamesTheWindowOfTheContext) {
  // No plugins and no handler at all.
  CommandRouter router({}, nullptr);
  testing::FakeAppHandle app(granted({"plugin:fs|echo"}));
  app.mutable_context().main_window.label = "other";
  int calls = 0;
  EXPECT_EQ(route_one(router, app, "plugin:fs|echo", calls).reply.json,
            R"("plugin:fs|echo not allowed on window \"other\": the capability grants no such command")");
  // Without a handler every other command is unknown.
  EXPECT_EQ(route_one(router, app, "desktop_environment", calls).reply.json,
            R"("Command desktop_environment not found")");
}

}  // namespace
}  // namespace tessary::framework
