#include "ipc.h"

#include "runtime.h"

namespace tessary::framework {

Responder::Responder(std::shared_ptr<ReplySink> sink)
    : sink_(std::move(sink)), answered_(std::make_shared<std::atomic<bool>>(false)) {}

Responder::Responder(Responder&& other) noexcept = default;
Responder& Responder::operator=(Responder&& other) noexcept = default;

Responder::~Responder() {
  if (sink_ && answered_ && !answered_->load()) {
    reject_text("the command ended without an answer");
  }
}

bool Responder::answered() const { return answered_ && answered_->load(); }

void Responder::send(Reply reply) {
  if (!sink_ || answered_->exchange(true)) return;
  // The sink goes along with the answer: it holds the page's reply and script context, which only the main
  // thread may release, and the responder itself may be dropped on a worker after the answer went out.
  Runtime::post_main(
      [sink = std::move(sink_), reply = std::move(reply)]() mutable { sink->deliver(std::move(reply)); });
}

void Responder::resolve(const OrderedJson& value) {
  send(Reply{true, Reply::Kind::Json, value.dump(-1, ' ', false, OrderedJson::error_handler_t::replace), {}});
}

void Responder::resolve_null() { send(Reply{true, Reply::Kind::Json, "null", {}}); }

void Responder::resolve_bytes(Bytes bytes) { send(Reply{true, Reply::Kind::Bytes, {}, std::move(bytes)}); }

void Responder::reject_text(const std::string& text) {
  send(Reply{false, Reply::Kind::Json, Json(text).dump(-1, ' ', false, Json::error_handler_t::replace), {}});
}

void Responder::reject_record(const Json& record) {
  send(Reply{false, Reply::Kind::Json, record.dump(-1, ' ', false, Json::error_handler_t::replace), {}});
}

}  // namespace tessary::framework
