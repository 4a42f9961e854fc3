/*
 * Serves the five page commands of the http plugin by routing each to one shared HttpState, which
 * calls attach first on every command. fetch checks the request, its URL and scope, claims any
 * upload stream, and answers with a request rid for a new Transfer. fetch_send answers later, from
 * the transfer thread, with the response head and a response rid, and passes the transfer to the
 * engine thread. fetch_read_body pulls body pieces, and the cancel commands close either handle.
 * When a transfer settles, a posted callback frees its rids on the main thread and records them in
 * RetiredRids, so later commands on those rids get a specific answer.
 */
#include "http_plugin.h"

#include <deque>
#include <unordered_map>

#include "fetch_request.h"
#include "framework/args.h"
#include "framework/context.h"
#include "framework/runtime.h"
#include "transfer.h"
#include "transfer_engine.h"
#include "url_scope.h"

namespace tessary {
namespace {

using framework::Rid;
using http::Settlement;
using http::Transfer;
using http::TransferEngine;

constexpr std::string_view kFetchCommand = "plugin:http|fetch";

// What the page holds a rid for: the request (from fetch) or its response (from fetch_send). Both
// refer to one transfer; closing either stops it.
template <bool IsResponse>
class Handle final : public framework::Resource {
 public:
  // IsResponse is not used in the body; it only gives request and response handles distinct types
  // for the typed lookups in the resource table. The engine is held weakly so a handle never keeps
  // the engine thread alive.
  Handle(std::shared_ptr<Transfer> transfer, std::weak_ptr<TransferEngine> engine)
      : transfer(std::move(transfer)), engine(std::move(engine)) {}
  // Order: the upload stream is closed first, then the transfer rejects whatever the page still
  // waits on, and only then is the engine asked to drop the libcurl handle, if the engine still
  // exists.
  void close() override {
    if (const auto& body = transfer->request().body_stream) body->close();
    transfer->cancel();
    if (auto running = engine.lock()) running->cancel(transfer);
  }
  const std::shared_ptr<Transfer> transfer;
  const std::weak_ptr<TransferEngine> engine;
};
using RequestHandle = Handle<false>;
using ResponseHandle = Handle<true>;

// Rids that were handed out and freed since, so a late cancel or read gets a fitting answer rather
// than "unknown". Bounded: only the most recent ones are remembered.
class RetiredRids {
 public:
  // Rid 0 means no rid was ever set, such as the response rid of a request that was never sent.
  // When the list is full, the oldest rid is evicted first.
  void remember(Rid rid, Settlement how) {
    if (rid == 0) return;
    if (order_.size() == kCapacity) {
      reasons_.erase(order_.front());
      order_.pop_front();
    }
    // A rid remembered twice keeps its first reason and is not queued again, so order_ and
    // reasons_ hold the same rids.
    if (reasons_.emplace(rid, how).second) order_.push_back(rid);
  }
  std::optional<Settlement> find(Rid rid) const {
    auto it = reasons_.find(rid);
    return it == reasons_.end() ? std::nullopt : std::optional(it->second);
  }

 private:
  // Beyond 4096 freed rids, the oldest answer "unknown" again.
  static constexpr std::size_t kCapacity = 4096;
  std::deque<Rid> order_;
  std::unordered_map<Rid, Settlement> reasons_;
};

// Main-thread state; transfers reach it only through posts holding a weak reference.
class HttpState : public std::enable_shared_from_this<HttpState> {
 public:
  explicit HttpState(HttpOptions options) : options_(std::move(options)) {}

  // The app pointer is refreshed on every call, but the engine and its thread are created only
  // once. Cookies persist only when a local data directory exists, and the user agent is
  // "product/version" only when a product name is set.
  void attach(framework::AppHandle& app) {
    app_ = &app;
    if (engine_) return;
    http::EngineSettings settings;
    if (auto dir = app.local_data_dir(); !dir.empty()) settings.cookie_file = dir + "/.cookies";
    const auto& context = app.context();
    if (!context.product_name.empty()) settings.user_agent = context.product_name + "/" + context.version;
    settings.trusted_certificates_pem = options_.trusted_certificates_pem;
    engine_ = std::make_shared<TransferEngine>(std::move(settings));
  }

  // Checks run in this order, and any failure rejects before any resource is created.
  void fetch(framework::InvokeRequest& request, framework::Responder& responder) {
    auto config = http::read_fetch_request(request);
    if (!config) return responder.reject_text(config.error());
    auto url = http::parse_http_url(config->url);
    if (!url) return responder.reject_text(url.error());
    if (!http::url_in_scope(*url, scope())) {
      return responder.reject_text("url not allowed on the configured scope: " + config->url);
    }
    // The parsed form of the URL replaces the page's text, so the engine and scope checks see the
    // same URL.
    config->url = url->text;
    // Claiming the stream makes a second fetch that names the same upload rid fail here.
    if (config->body_stream_rid) {
      config->body_stream = app_->resources().get<framework::BodyStream>(config->body_stream_rid);
      if (!config->body_stream || !config->body_stream->claim())
        return responder.reject_text("the upload body is unknown or was already used");
    }

    auto transfer = std::make_shared<Transfer>(std::move(*config), settled_callback());
    const Rid rid = app_->resources().add(std::make_shared<RequestHandle>(transfer, engine_));
    // The response rid stays 0 until fetch_send, so a transfer that settles before it is sent
    // retires only the request rid.
    transfer->set_request_rid(rid);
    responder.resolve(OrderedJson(rid));
  }

  // The responder is not answered here on success; begin_send moves it into the transfer and
  // deliver_head answers it with the response head.
  void send(framework::InvokeRequest& request, framework::Responder& responder) {
    auto rid = framework::read_rid(request, "rid");
    if (!rid) return responder.reject_text(rid.error());
    auto handle = app_->resources().get<RequestHandle>(*rid);
    if (!handle) {
      const auto retired = retired_.find(*rid);
      if (!retired) return responder.reject_text(unknown_text("request", *rid));
      // A retired request that did not end in cancellation must already have been sent, because
      // only sending can lead to any other settlement.
      return responder.reject_text(*retired == Settlement::Cancelled ? std::string(http::kCancelledText)
                                                                     : already_sent_text(*rid));
    }
    auto& transfer = handle->transfer;
    if (!transfer->begin_send(responder)) {
      return responder.reject_text(transfer->cancelled() ? std::string(http::kCancelledText) : already_sent_text(*rid));
    }
    // The response rid is set before the engine starts, so the head answer built on the transfer
    // thread carries it.
    transfer->set_response_rid(app_->resources().add(std::make_shared<ResponseHandle>(transfer, engine_)));
    engine_->start(transfer, scope());
  }

  void read_body(framework::InvokeRequest& request, framework::Responder& responder) {
    auto rid = framework::read_rid(request, "rid");
    if (!rid) return responder.reject_text(rid.error());
    auto handle = app_->resources().get<ResponseHandle>(*rid);
    if (!handle) {
      const auto retired = retired_.find(*rid);
      if (!retired) return responder.reject_text(unknown_text("response", *rid));
      switch (*retired) {
        // Bytes{1} is the end marker: a lone flag byte of 1. Data pieces end with a flag byte of
        // 0.
        case Settlement::EndedWithoutBody: return responder.resolve_bytes(Bytes{1});
        case Settlement::Cancelled: return responder.reject_text(std::string(http::kCancelledText));
        case Settlement::Failed: return responder.reject_text("the response body already failed");
        case Settlement::Ended: return responder.reject_text("the response body was already read to the end");
      }
    }
    // read answers true only when a paused transfer has drained enough to continue; resume then
    // unpauses libcurl on the engine thread.
    if (handle->transfer->read(std::move(responder))) engine_->resume(handle->transfer);
  }

  template <class HandleType>
  void cancel(framework::InvokeRequest& request, framework::Responder& responder, std::string_view kind) {
    auto rid = framework::read_rid(request, "rid");
    if (!rid) return responder.reject_text(rid.error());
    auto handle = app_->resources().get<HandleType>(*rid);
    if (!handle) {
      // Cancelling twice, or after the end, is harmless.
      if (retired_.find(*rid)) return responder.resolve_null();
      return responder.reject_text(unknown_text(kind, *rid));
    }
    // Closing either handle cancels the whole transfer. The rid stays in the table until the
    // settled callback retires it.
    handle->close();
    responder.resolve_null();
  }

 private:
  const std::vector<std::string>& scope() const {
    static const std::vector<std::string> none;
    // These are the patterns configured for the fetch command. When none are configured, an empty
    // list is checked instead.
    const auto* patterns = app_->context().capability.url_scope(kFetchCommand);
    return patterns ? *patterns : none;
  }

  // The callback may run on the transfer thread while the transfer's lock is held, so it only
  // posts. The weak reference lets a late post do nothing once the state is gone.
  Transfer::SettledFn settled_callback() {
    return [weak = weak_from_this()](Settlement how, Rid request_rid, Rid response_rid) {
      framework::Runtime::post_main([weak, how, request_rid, response_rid] {
        if (auto state = weak.lock()) state->retire(how, request_rid, response_rid);
      });
    };
  }

  void retire(Settlement how, Rid request_rid, Rid response_rid) {
    auto& table = app_->resources();
    if (auto request = table.get<RequestHandle>(request_rid)) {
      // The body went with the request; its rid is freed with it.
      if (const auto body = request->transfer->request().body_stream_rid) table.close(body);
    }
    // Each rid is taken only if it still names a handle of that kind; a zero rid is skipped.
    if (request_rid && table.get<RequestHandle>(request_rid)) table.take(request_rid);
    if (response_rid && table.get<ResponseHandle>(response_rid)) table.take(response_rid);
    // Both rids are remembered with the same settlement, and remember ignores a zero rid.
    retired_.remember(request_rid, how);
    retired_.remember(response_rid, how);
  }

  static std::string unknown_text(std::string_view kind, std::uint64_t rid) {
    return "unknown HTTP " + std::string(kind) + " rid " + std::to_string(rid);
  }
  static std::string already_sent_text(std::uint64_t rid) {
    return "the HTTP request rid " + std::to_string(rid) + " was already sent";
  }

  const HttpOptions options_;
  framework::AppHandle* app_ = nullptr;
  std::shared_ptr<TransferEngine> engine_;
  RetiredRids retired_;
};

class HttpPlugin final : public framework::Plugin {
 public:
  explicit HttpPlugin(HttpOptions options) : state_(std::make_shared<HttpState>(std::move(options))) {}

  std::string_view name() const override { return "http"; }

  // Answers false for any other command so the caller can treat it as not handled.
  bool invoke(std::string_view command, framework::InvokeRequest& request, framework::Responder& responder,
              framework::AppHandle& app) override {
    if (command == "fetch") {
      state_->attach(app);
      state_->fetch(request, responder);
    } else if (command == "fetch_send") {
      state_->attach(app);
      state_->send(request, responder);
    } else if (command == "fetch_read_body") {
      state_->attach(app);
      state_->read_body(request, responder);
    } else if (command == "fetch_cancel") {
      state_->attach(app);
      state_->cancel<RequestHandle>(request, responder, "request");
    } else if (command == "fetch_cancel_body") {
      state_->attach(app);
      state_->cancel<ResponseHandle>(request, responder, "response");
    } else {
      return false;
    }
    return true;
  }

 private:
  std::shared_ptr<HttpState> state_;
};

}  // namespace

std::unique_ptr<framework::Plugin> make_http_plugin(HttpOptions options) {
  return std::make_unique<HttpPlugin>(std::move(options));
}

}  // namespace tessary
