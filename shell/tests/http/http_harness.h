#pragma once
// Drives the HTTP plugin the way the page does, through its five commands, on a FakeAppHandle whose
// grant scopes fetch to the given URL patterns.
#ifndef _WIN32
#include <glib.h>
#endif

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "framework/context.h"
#include "plugins/http/http_plugin.h"
#include "support/command_harness.h"

namespace tessary::testing {

class HttpHarness {
 public:
  explicit HttpHarness(std::vector<std::string> scope, std::string data_dir = "", HttpOptions options = {})
      : app_(context(scope), data_dir), options_(std::move(options)), plugin_(make_http_plugin(options_)) {}

  // A command whose answer is awaited later (or never, to see that it is still pending).
  struct Pending {
    std::shared_ptr<std::optional<framework::Reply>> reply = std::make_shared<std::optional<framework::Reply>>();
    bool done() const { return reply->has_value(); }
  };

  Pending start(const std::string& command, Json args) {
    Pending pending;
    auto sink =
        std::make_shared<framework::FunctionSink>([slot = pending.reply](framework::Reply r) { *slot = std::move(r); });
    framework::Responder responder(sink);
    auto request = json_request("plugin:http|" + command, std::move(args));
    if (!plugin_->invoke(command, request, responder, app_))
      *pending.reply = framework::Reply{false, framework::Reply::Kind::Json, "\"not handled\"", {}};
    return pending;
  }

  framework::Reply await(const Pending& pending, std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
    pump_until([&] { return pending.done(); }, timeout);
    return pending.done() ? **pending.reply
                          : framework::Reply{false, framework::Reply::Kind::Json, "\"no answer in time\"", {}};
  }

  framework::Reply call(const std::string& command, Json args) { return await(start(command, std::move(args))); }

#ifndef _WIN32
  // Waits on the main loop without polling; for measurements (on Linux), where the reply is certain to come.
  framework::Reply call_blocking(const std::string& command, Json args) {
    auto pending = start(command, std::move(args));
    while (!pending.done()) g_main_context_iteration(nullptr, TRUE);
    return std::move(**pending.reply);
  }
#endif

  static std::string error_text(const framework::Reply& reply) {
    if (reply.ok) return "(succeeded)";
    auto value = Json::parse(reply.json);
    return value.is_string() ? value.get<std::string>() : reply.json;
  }

  // fetch + fetch_send; the answer of fetch_send (or the failure text of either).
  struct Sent {
    bool ok = false;
    std::string error;
    std::uint32_t request_rid = 0;
    Json head;              // {status, statusText, url, headers, rid}
    std::string head_json;  // as answered, members in their order
    std::uint32_t response_rid() const { return head["rid"].get<std::uint32_t>(); }
  };

  Sent send(Json config) {
    return send_with(std::move(config),
                     [this](const std::string& command, Json args) { return call(command, std::move(args)); });
  }

#ifndef _WIN32
  // The same, waiting on the main loop like call_blocking. For measurements: call() looks for its
  // answer every 200 µs, which would be most of a short exchange's time.
  Sent send_blocking(Json config) {
    return send_with(std::move(config),
                     [this](const std::string& command, Json args) { return call_blocking(command, std::move(args)); });
  }
#endif

  static Json get(const std::string& url) {
    return {{"method", "GET"}, {"url", url}, {"headers", Json::array()}, {"data", nullptr}};
  }

  // Reads pieces until the end flag; the body, or the failure text.
  struct Body {
    bool ok = false;
    std::string error;
    std::vector<std::uint8_t> bytes;
    std::size_t pieces = 0;
    std::string text() const { return std::string(bytes.begin(), bytes.end()); }
  };

  Body read_all(std::uint32_t response_rid) {
    Body body;
    for (;;) {
      auto reply = call("fetch_read_body", {{"rid", response_rid}});
      if (!reply.ok) {
        body.error = error_text(reply);
        return body;
      }
      if (reply.bytes.empty()) {
        body.error = "empty piece";
        return body;
      }
      if (reply.bytes.back() == 1) {
        body.ok = true;
        return body;
      }
      body.bytes.insert(body.bytes.end(), reply.bytes.begin(), reply.bytes.end() - 1);
      body.pieces++;
    }
  }

  static Json header_pairs(const Json& head) { return head["headers"]; }

  FakeAppHandle& app() { return app_; }
  // The resource table settles on the main loop; pump until it holds `count` entries.
  bool settles_to(std::size_t count) {
    return pump_until([&] { return app_.resources().size() == count; }, std::chrono::seconds(10));
  }
  void restart_plugin() { plugin_ = make_http_plugin(options_); }
  void stop_plugin() { plugin_.reset(); }

 private:
  template <class Call>
  static Sent send_with(Json config, Call&& run) {
    Sent out;
    framework::Reply fetched = run("fetch", {{"clientConfig", std::move(config)}});
    if (!fetched.ok) {
      out.error = error_text(fetched);
      return out;
    }
    out.request_rid = Json::parse(fetched.json).get<std::uint32_t>();
    framework::Reply head = run("fetch_send", {{"rid", out.request_rid}});
    if (!head.ok) {
      out.error = error_text(head);
      return out;
    }
    out.ok = true;
    out.head = Json::parse(head.json);
    out.head_json = head.json;
    return out;
  }

  static framework::ApplicationContext context(const std::vector<std::string>& scope) {
    framework::ApplicationContext context;
    context.product_name = "Tessary Desktop";
    context.version = "0.0.0-test";
    context.capability.url_scopes["plugin:http|fetch"] = scope;
    return context;
  }

  FakeAppHandle app_;
  HttpOptions options_;
  std::unique_ptr<framework::Plugin> plugin_;
};

}  // namespace tessary::testing
