#pragma once
// Runs commands the way the bridge does, without a window: replies arrive through the UI thread's
// queue, which the harness runs until the answer is in.
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "framework/context.h"
#include "framework/ipc.h"
#include "framework/main_thread.h"
#include "framework/plugin.h"

namespace tessary::testing {

// An AppHandle without a window: a context (give it the grant and settings you need), a handle
// table, a data folder and channel messages collected in order.
class FakeAppHandle : public framework::AppHandle {
 public:
  explicit FakeAppHandle(framework::ApplicationContext context = {}, std::string data_dir = "")
      : context_(std::move(context)), data_dir_(std::move(data_dir)) {}

  const framework::ApplicationContext& context() const override { return context_; }
  framework::ResourceTable& resources() override { return resources_; }
  framework::NativeWindow main_window() override { return nullptr; }
  framework::ChannelDelivery channel_delivery() override {
    return [this](std::uint64_t id, std::uint64_t index, std::string json) {
      channel_messages.push_back({id, index, std::move(json)});
    };
  }
  void exit_after_shutdown(int status) override { exit_status = status; }
  std::string local_data_dir() const override { return data_dir_; }

  struct ChannelMessage {
    std::uint64_t id, index;
    std::string json;
  };
  std::vector<ChannelMessage> channel_messages;
  std::optional<int> exit_status;
  framework::ApplicationContext& mutable_context() { return context_; }

 private:
  framework::ApplicationContext context_;
  framework::ResourceTable resources_;
  std::string data_dir_;
};

// Pumps the default main context until `done()` or the timeout; answers whether `done()` held.
template <class Pred>
bool pump_until(Pred done, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    framework::run_pending_main_thread_tasks();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return true;
}

struct CommandOutcome {
  bool handled = false;
  std::optional<framework::Reply> reply;  // empty when the command never answered in time
};

// Calls `handler(request, responder, app)` (a plugin's invoke or dispatch_command) and waits for the
// reply. An unhandled command answers immediately with handled = false.
template <class Handler>
CommandOutcome run_command(Handler&& handler, framework::InvokeRequest request, framework::AppHandle& app,
                           std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
  CommandOutcome outcome;
  auto sink = std::make_shared<framework::FunctionSink>(
      [&outcome](framework::Reply reply) { outcome.reply = std::move(reply); });
  framework::Responder responder(sink);
  outcome.handled = handler(request, responder, app);
  if (!outcome.handled) return outcome;
  { auto drop = std::move(responder); }  // a handler that kept no responder has answered (or will, from a worker)
  pump_until([&] { return outcome.reply.has_value(); }, timeout);
  return outcome;
}

inline framework::InvokeRequest json_request(std::string command, Json args = Json::object()) {
  return framework::InvokeRequest{std::move(command), std::move(args)};
}

}  // namespace tessary::testing
