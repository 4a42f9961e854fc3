/*
 * Implements the Transfer state machine, which moves from Ready to Sending (begin_send), then
 * Receiving (deliver_head), then Complete or Failed (finish), and finally Settled; cancel can
 * settle any transfer not yet settled. The main thread calls read and cancel, and the transfer
 * thread calls deliver_head, offer_body and finish, all under mutex_. Body bytes go straight to a
 * waiting reader or into buffer_. Each answered piece ends with a flag byte of 0, and the end is a
 * lone byte of 1. settle_locked runs the owner's callback at most once.
 */
#include "transfer.h"

#include <algorithm>

#include "base/ascii.h"
#include "base/json.h"

namespace tessary::http {
namespace {

// Example: three data bytes become four, with the flag last.
Bytes with_flag(const std::uint8_t* data, std::size_t size, std::uint8_t flag) {
  Bytes out;
  out.reserve(size + 1);
  out.insert(out.end(), data, data + size);
  out.push_back(flag);
  return out;
}

// These statuses never carry a body; finish uses them to settle without waiting for a final read.
bool status_has_no_body(long status) {
  return status == 101 || status == 103 || status == 204 || status == 205 || status == 304;
}

}  // namespace

Transfer::Transfer(FetchRequest request, SettledFn on_settled)
    : request_(std::move(request)), on_settled_(std::move(on_settled)) {}

bool Transfer::expects_no_body() const { return equals_ignoring_ascii_case(request_.method, "HEAD"); }

void Transfer::set_request_rid(framework::Rid rid) {
  std::lock_guard lock(mutex_);
  request_rid_ = rid;
}

void Transfer::set_response_rid(framework::Rid rid) {
  std::lock_guard lock(mutex_);
  response_rid_ = rid;
}

bool Transfer::begin_send(framework::Responder& responder) {
  std::lock_guard lock(mutex_);
  if (phase_ != Phase::Ready || cancelled_) return false;
  phase_ = Phase::Sending;
  send_responder_.emplace(std::move(responder));
  return true;
}

bool Transfer::cancelled() const {
  std::lock_guard lock(mutex_);
  return cancelled_;
}

// The settled_ guard makes repeated settling harmless. The callback runs under mutex_, which is
// why it may only post.
void Transfer::settle_locked(Settlement how) {
  if (settled_) return;
  settled_ = true;
  settlement_ = how;
  phase_ = Phase::Settled;
  if (on_settled_) on_settled_(how, request_rid_, response_rid_);
}

// A piece holds at most kMaxPiece bytes. Consumed bytes are skipped by advancing buffer_start_,
// and the front is erased only once it reaches the high-water mark. Example: with 6 MiB buffered,
// a read takes 4 MiB, start reaches 4 MiB, and the front is erased, leaving 2 MiB at start 0.
Bytes Transfer::take_piece_locked() {
  const std::size_t available = buffer_.size() - buffer_start_;
  const std::size_t size = std::min(available, kMaxPiece);
  Bytes piece = with_flag(buffer_.data() + buffer_start_, size, 0);
  buffer_start_ += size;
  if (buffer_start_ == buffer_.size()) {
    buffer_.clear();
    buffer_start_ = 0;
  } else if (buffer_start_ >= kBufferHighWater) {
    buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(buffer_start_));
    buffer_start_ = 0;
  }
  return piece;
}

bool Transfer::read(framework::Responder responder) {
  std::lock_guard lock(mutex_);
  if (cancelled_) {
    responder.reject_text(std::string(kCancelledText));
    return false;
  }
  // Buffered data is answered before the end or a failure, so nothing received is lost.
  if (buffer_.size() > buffer_start_) {
    responder.resolve_bytes(take_piece_locked());
    // The transfer resumes only once 1 MiB or less is left, while it pauses above 4 MiB. The gap
    // stops it from toggling on every piece.
    if (paused_ && buffer_.size() - buffer_start_ <= kBufferLowWater) {
      paused_ = false;
      return true;
    }
    return false;
  }
  switch (phase_) {
    case Phase::Complete:
      responder.resolve_bytes(Bytes{1});
      settle_locked(Settlement::Ended);
      return false;
    case Phase::Failed:
      responder.reject_text(error_);
      settle_locked(Settlement::Failed);
      return false;
    case Phase::Settled:
      if (settlement_ == Settlement::EndedWithoutBody) {
        responder.resolve_bytes(Bytes{1});
      } else {
        responder.reject_text("the response body was already read to the end");
      }
      return false;
    // Ready, Sending or Receiving: the responder waits and is answered by offer_body or finish.
    default:
      readers_.push_back(std::move(responder));
      if (paused_) {
        paused_ = false;
        return true;
      }
      return false;
  }
}

bool Transfer::cancel() {
  std::lock_guard lock(mutex_);
  if (cancelled_ || settled_) return false;
  cancelled_ = true;
  const std::string text(kCancelledText);
  if (send_responder_) {
    send_responder_->reject_text(text);
    send_responder_.reset();
  }
  // Every waiting answer is rejected with the cancel text, and the buffer's memory is released.
  for (auto& reader : readers_) reader.reject_text(text);
  readers_.clear();
  buffer_.clear();
  buffer_.shrink_to_fit();
  buffer_start_ = 0;
  settle_locked(Settlement::Cancelled);
  return true;
}

bool Transfer::deliver_head(const ResponseHead& head) {
  std::lock_guard lock(mutex_);
  if (cancelled_) return false;
  // When the head was already delivered, the transfer keeps running without a second answer.
  if (phase_ != Phase::Sending || !send_responder_) return true;
  // The status is kept for finish, which checks it for a status that never has a body.
  status_ = head.status;
  OrderedJson headers = OrderedJson::array();
  for (auto& [name, value] : head.headers) headers.push_back(OrderedJson::array({name, value}));
  OrderedJson answer = OrderedJson::object();
  answer["status"] = head.status;
  answer["statusText"] = head.status_text;
  answer["url"] = head.url;
  answer["headers"] = std::move(headers);
  answer["rid"] = response_rid_;
  send_responder_->resolve(answer);
  send_responder_.reset();
  phase_ = Phase::Receiving;
  return true;
}

Transfer::Verdict Transfer::offer_body(const char* data, std::size_t size) {
  std::lock_guard lock(mutex_);
  if (cancelled_ || settled_) return Verdict::Abort;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  const std::size_t buffered = buffer_.size() - buffer_start_;
  // Data goes directly to a reader only when nothing is buffered, which keeps bytes in order.
  if (buffered == 0 && !readers_.empty()) {
    readers_.front().resolve_bytes(with_flag(bytes, size, 0));
    readers_.pop_front();
    return Verdict::Taken;
  }
  // A pause happens only when something is already buffered, so the first chunk into an empty
  // buffer is always taken. Example: 3.5 MiB buffered plus a 1 MiB chunk exceeds 4 MiB, so it
  // pauses, and libcurl delivers that chunk again on resume.
  if (buffered > 0 && buffered + size > kBufferHighWater) {
    paused_ = true;
    return Verdict::Pause;
  }
  buffer_.insert(buffer_.end(), bytes, bytes + size);
  return Verdict::Taken;
}

void Transfer::finish(std::optional<std::string> error) {
  std::lock_guard lock(mutex_);
  if (cancelled_ || settled_) return;
  // Still Sending means no head ever arrived, so fetch_send itself is rejected.
  if (phase_ == Phase::Sending) {
    if (send_responder_) {
      send_responder_->reject_text(error ? *error : std::string("the server sent no response"));
      send_responder_.reset();
    }
    settle_locked(Settlement::Failed);
    return;
  }
  phase_ = error ? Phase::Failed : Phase::Complete;
  if (error) error_ = *error;
  // Readers only wait when nothing is buffered, so the first one gets the outcome.
  if (!readers_.empty()) {
    auto reader = std::move(readers_.front());
    readers_.pop_front();
    if (error) {
      reader.reject_text(error_);
      settle_locked(Settlement::Failed);
    } else {
      reader.resolve_bytes(Bytes{1});
      settle_locked(Settlement::Ended);
    }
    // Only one reader can receive the outcome; any others are told the body is over.
    for (auto& late : readers_) late.reject_text("the response body was already read to the end");
    readers_.clear();
    return;
  }
  // Nothing will ever be read from these; free their rids now (a read still answers the end).
  if (!error && buffer_.size() == buffer_start_ && (status_has_no_body(status_) || expects_no_body())) {
    settle_locked(Settlement::EndedWithoutBody);
  }
}

}  // namespace tessary::http
