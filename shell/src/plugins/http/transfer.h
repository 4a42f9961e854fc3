#pragma once
// One HTTP exchange as the page sees it: a request rid, then a response rid whose body the page pulls
// piece by piece. Shared by the main thread (commands) and the transfer thread (libcurl callbacks),
// so every member below the mutex is guarded by it.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "fetch_request.h"
#include "framework/ipc.h"
#include "framework/resource_table.h"

namespace tessary::http {

// Unread body bytes kept per transfer; above this the transfer is paused until the page reads.
inline constexpr std::size_t kBufferHighWater = 4 << 20;
inline constexpr std::size_t kBufferLowWater = 1 << 20;
inline constexpr std::size_t kMaxPiece = 4 << 20;

inline constexpr std::string_view kCancelledText = "Request cancelled";

struct ResponseHead {
  long status = 0;
  std::string status_text;
  std::string url;
  HeaderList headers;
};

// How a transfer's outcome reached the page; decides what a later command on a retired rid answers.
enum class Settlement { Ended, EndedWithoutBody, Failed, Cancelled };

class Transfer {
 public:
  // `on_settled` runs once (on any thread, possibly under the transfer's lock: it must only post)
  // when the outcome has been handed to the page or the transfer was cancelled; it is given the two
  // rids so the owner can free them.
  using SettledFn = std::function<void(Settlement, framework::Rid request_rid, framework::Rid response_rid)>;
  Transfer(FetchRequest request, SettledFn on_settled);

  const FetchRequest& request() const { return request_; }
  bool expects_no_body() const;  // HEAD

  // --- main thread ---
  void set_request_rid(framework::Rid rid);
  void set_response_rid(framework::Rid rid);
  // False (responder untouched) when the request was already sent or cancelled.
  bool begin_send(framework::Responder& responder);
  // Answers the next piece, the end, or the failure; or keeps the responder until data arrives.
  // Answers whether the transfer should be resumed.
  bool read(framework::Responder responder);
  // Stops delivery: pending answers are rejected with the cancel text. Answers false if already settled.
  bool cancel();

  // --- transfer thread ---
  bool cancelled() const;
  // Answers fetch_send. False when the page no longer waits (cancelled): abort the transfer.
  bool deliver_head(const ResponseHead& head);
  enum class Verdict { Taken, Pause, Abort };
  Verdict offer_body(const char* data, std::size_t size);
  // The transfer ended (error empty) or failed with `error`.
  void finish(std::optional<std::string> error);

 private:
  enum class Phase { Ready, Sending, Receiving, Complete, Failed, Settled };

  void settle_locked(Settlement how);
  Bytes take_piece_locked();

  const FetchRequest request_;
  const SettledFn on_settled_;

  mutable std::mutex mutex_;
  Phase phase_ = Phase::Ready;
  bool cancelled_ = false;
  bool settled_ = false;
  Settlement settlement_ = Settlement::Ended;
  framework::Rid request_rid_ = 0, response_rid_ = 0;
  long status_ = 0;
  std::optional<framework::Responder> send_responder_;
  std::deque<framework::Responder> readers_;
  std::vector<std::uint8_t> buffer_;
  std::size_t buffer_start_ = 0;  // bytes at the front already handed out
  bool paused_ = false;
  std::string error_;
};

}  // namespace tessary::http
