/*
 * Buffers one upload body between the page on the main thread and a reader on a transfer thread,
 * and also tracks every open stream in a static registry. open sweeps idle streams, reserves a
 * place in open_count_ and records a weak reference in open_. put queues pieces until kCapacity is
 * reached and then holds one more with its responder; read drains the queue, moves the held piece
 * in once there is room and reports Data, Wait, End or Failed. stop_locked is the one step that
 * ends a stream: it drops queued bytes, gives back the place and hands out the held responder.
 * Responders and the wake callback are always called after mutex_ is released.
 */
#include "body_stream.h"

#include <algorithm>
#include <cstring>

namespace tessary::framework {

// Counts streams that still hold a place. Each stream gives its place back exactly once, through
// stop_locked or the destructor, whichever comes first, as guarded by counted_.
std::atomic<int> BodyStream::open_count_{0};
std::vector<std::weak_ptr<BodyStream>> BodyStream::open_;

void BodyStream::release_idle(Clock::time_point now) {
  // Read once before the sweep. Claimed streams that wait unfed are released only when every place
  // was taken at that moment.
  const bool full = open_count_.load() >= kMaxOpen;
  std::erase_if(open_, [now, full](const std::weak_ptr<BodyStream>& weak) {
    const auto stream = weak.lock();
    // The stream is already destroyed, and its destructor gave back its place.
    if (!stream) return true;
    const bool unsent = !stream->claimed_.load();
    std::string reason;
    {
      std::lock_guard lock(stream->mutex_);
      if (stream->stopped_) return true;
      if (unsent) {
        // A stream opened at t and still unclaimed is kept at t+10s and stopped at t+31s.
        if (now - stream->opened_ < kUnsentBound) return false;
        reason = "the upload body was opened but never sent";
      } else {
        if (!full || !stream->waiting_ || now - stream->waiting_since_ < kUnfedBound) return false;
        reason = "the upload body was taken but never fed";
      }
    }
    // Taking the claim first keeps a request from starting on a stream that is being stopped; one that
    // took it meanwhile is being sent.
    if (unsent && !stream->claim()) return false;
    // fail locks mutex_ itself, so it must run after the scope above has released the
    // non-recursive lock.
    stream->fail(std::move(reason));
    return true;
  });
}

std::shared_ptr<BodyStream> BodyStream::open(std::uint64_t length, Clock::time_point now) {
  release_idle(now);
  // fetch_add reserves the place atomically. If 16 places were already counted it returns 16, and
  // the reservation is undone before nullptr is answered.
  if (open_count_.fetch_add(1) >= kMaxOpen) {
    open_count_.fetch_sub(1);
    return nullptr;
  }
  // The constructor is private, so make_shared cannot reach it.
  auto stream = std::shared_ptr<BodyStream>(new BodyStream(length, now));
  open_.push_back(stream);
  return stream;
}

BodyStream::~BodyStream() {
  // counted_ is false when stop_locked already gave the place back, so the count is not lowered
  // twice.
  if (counted_) open_count_.fetch_sub(1);
}

void BodyStream::stop_locked(std::string reason, std::optional<Responder>& refused) {
  // The first reason is kept, and later stops do not overwrite it.
  if (!stopped_) stopped_ = std::move(reason);
  if (counted_) {
    counted_ = false;
    open_count_.fetch_sub(1);
  }
  if (held_) {
    // The held piece's responder is moved out so the caller can reject it once the lock is
    // released.
    refused.emplace(std::move(held_->second));
    held_.reset();
  }
  pieces_.clear();
  front_offset_ = 0;
  buffered_ = 0;
}

void BodyStream::put(Bytes piece, Responder responder) {
  std::function<void()> wake;
  std::optional<Responder> refused;
  std::string refusal;
  {
    std::lock_guard lock(mutex_);
    if (stopped_) {
      refusal = *stopped_;
    } else if (held_) {
      refusal = "the upload body takes one piece at a time";
    } else if (piece.size() > kMaxPiece) {
      refusal = "an upload body piece is larger than " + std::to_string(kMaxPiece) + " bytes";
    } else if (piece.size() > length_ - received_) {
      // A body longer than announced fails the whole transfer, so the reader sees Failed rather
      // than a truncated End.
      failed_ = true;
      refusal = "the upload body is longer than announced";
      stop_locked(refusal, refused);
      if (waiting_) {
        waiting_ = false;
        wake = on_data_;
      }
    } else {
      // Held bytes count as received, so the length check above covers them too.
      received_ += piece.size();
      // The test uses bytes already buffered, so the queue can pass kCapacity by up to one piece:
      // with 3.5 MiB buffered, a 1 MiB piece is queued, and at 4.5 MiB the next piece is held. A
      // held piece returns unanswered; read resolves its responder later, or stop_locked rejects
      // it.
      if (buffered_ >= kCapacity) {
        held_.emplace(std::move(piece), std::move(responder));
        return;
      }
      buffered_ += piece.size();
      // An empty piece is answered but never queued.
      if (!piece.empty()) pieces_.push_back(std::move(piece));
      if (waiting_) {
        waiting_ = false;
        wake = on_data_;
      }
    }
  }
  if (refusal.empty()) {
    responder.resolve_null();
  } else {
    responder.reject_text(refusal);
  }
  // Only the too-long branch above fills `refused`. Then the held responder gets the same refusal
  // as the current one.
  if (refused) refused->reject_text(refusal);
  if (wake) wake();
}

void BodyStream::fail(std::string reason) {
  std::function<void()> wake;
  std::optional<Responder> refused;
  {
    std::lock_guard lock(mutex_);
    // Failing twice does nothing, and a stream stopped by abandon is not turned into a failure.
    if (stopped_) return;
    failed_ = true;
    stop_locked(std::move(reason), refused);
    if (waiting_) {
      waiting_ = false;
      wake = on_data_;
    }
  }
  if (refused) refused->reject_text(failure());
  if (wake) wake();
}

void BodyStream::close() { fail("the upload was stopped"); }

// Unlike close, abandon leaves failed_ unset and drops on_data_, so the reader is never woken
// again.
void BodyStream::abandon() {
  std::optional<Responder> refused;
  {
    std::lock_guard lock(mutex_);
    on_data_ = nullptr;
    waiting_ = false;
    stop_locked("the upload was stopped", refused);
  }
  if (refused) refused->reject_text("the upload was stopped");
}

std::string BodyStream::failure() const {
  std::lock_guard lock(mutex_);
  // Empty unless the stream failed, including after abandon.
  return failed_ && stopped_ ? *stopped_ : std::string();
}

void BodyStream::set_on_data(std::function<void()> on_data) {
  std::lock_guard lock(mutex_);
  on_data_ = std::move(on_data);
}

BodyStream::ReadResult BodyStream::read(char* out, std::size_t max, Clock::time_point now) {
  std::optional<Responder> taken;
  ReadResult result{State::Wait, 0};
  {
    std::lock_guard lock(mutex_);
    if (failed_) return {State::Failed, 0};
    while (result.size < max && !pieces_.empty()) {
      auto& front = pieces_.front();
      // Each copy is bounded by the space left in `out` and by the bytes left in the front piece.
      const std::size_t n = std::min(max - result.size, front.size() - front_offset_);
      std::memcpy(out + result.size, front.data() + front_offset_, n);
      result.size += n;
      front_offset_ += n;
      if (front_offset_ == front.size()) {
        pieces_.pop_front();
        front_offset_ = 0;
      }
    }
    buffered_ -= result.size;
    consumed_ += result.size;
    // Moving the held piece in and resolving its responder is what lets the page send its next
    // piece. The piece moves in whole, even if that takes buffered_ past kCapacity.
    if (held_ && buffered_ < kCapacity) {
      buffered_ += held_->first.size();
      if (!held_->first.empty()) pieces_.push_back(std::move(held_->first));
      taken.emplace(std::move(held_->second));
      held_.reset();
    }
    if (result.size > 0) {
      result.state = State::Data;
    } else if (consumed_ == length_) {
      result.state = State::End;
    } else {
      // waiting_since_ is set only when a wait begins, so repeated empty reads do not restart the
      // unfed clock that release_idle checks.
      if (!waiting_) waiting_since_ = now;
      waiting_ = true;
    }
  }
  if (taken) taken->resolve_null();
  return result;
}

}  // namespace tessary::framework
