#pragma once
// A request body the page hands over piece by piece while the request is being sent, so an upload
// costs a few pieces of memory whatever the size of the file. The page puts pieces on the main
// thread; a transfer thread reads them. A piece that does not fit is held, and its answer with it,
// until the reader has made room: that is the page's back-pressure.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "framework/ipc.h"
#include "framework/resource_table.h"

namespace tessary::framework {

class BodyStream final : public Resource {
 public:
  static constexpr std::size_t kMaxPiece = std::size_t{1} << 20;
  static constexpr std::size_t kCapacity = std::size_t{4} << 20;
  // Streams open at once, so a page cannot pin unbounded memory by opening streams it never sends.
  static constexpr int kMaxOpen = 16;
  // A stream no request has taken this long after it was opened is never going to be sent: it gives
  // its place back when another is opened, so bodies a page left behind do not block every upload.
  static constexpr std::chrono::seconds kUnsentBound{30};
  // A stream a request took, whose reader has waited this long for a piece the page never gave, gives its
  // place back when all places are taken and another is opened: requests left unfed do not block every
  // upload either. One that is fed, or whose request has not asked yet, keeps its place.
  static constexpr std::chrono::seconds kUnfedBound{30};
  using Clock = std::chrono::steady_clock;

  // Null when too many streams are open. Main thread only.
  static std::shared_ptr<BodyStream> open(std::uint64_t length, Clock::time_point now = Clock::now());
  ~BodyStream() override;
  BodyStream(const BodyStream&) = delete;
  BodyStream& operator=(const BodyStream&) = delete;

  std::uint64_t length() const { return length_; }
  // One request sends a body: answers true for the first caller only.
  bool claim() { return !claimed_.exchange(true); }

  // --- main thread (the page) ---
  void put(Bytes piece, Responder responder);
  // The page could not read its source: the transfer fails with `reason`.
  void fail(std::string reason);
  // The rid was closed or the page went away.
  void close() override;

  // --- the reader ---
  enum class State { Data, Wait, End, Failed };
  struct ReadResult {
    State state;
    std::size_t size = 0;
  };
  // Copies up to `max` bytes. Wait: nothing yet; `on_data` is called once data or an end arrives.
  ReadResult read(char* out, std::size_t max, Clock::time_point now = Clock::now());
  void set_on_data(std::function<void()> on_data);
  // The reader is done (finished or gave up): held and later pieces are refused.
  void abandon();
  std::string failure() const;

 private:
  BodyStream(std::uint64_t length, Clock::time_point opened) : length_(length), opened_(opened) {}
  void stop_locked(std::string reason, std::optional<Responder>& refused);
  // Stops the streams opened before `now - kUnsentBound` that no request took and, when every place is
  // taken, those whose reader has waited on the page since before `now - kUnfedBound`.
  static void release_idle(Clock::time_point now);

  static std::atomic<int> open_count_;
  // Opened streams not yet known to be stopped; main thread only.
  static std::vector<std::weak_ptr<BodyStream>> open_;
  const std::uint64_t length_;
  const Clock::time_point opened_;
  std::atomic<bool> claimed_{false};
  bool counted_ = true;  // counts towards kMaxOpen until stopped

  mutable std::mutex mutex_;
  std::deque<Bytes> pieces_;
  std::size_t front_offset_ = 0;
  std::size_t buffered_ = 0;
  std::uint64_t received_ = 0;
  std::uint64_t consumed_ = 0;
  std::optional<std::pair<Bytes, Responder>> held_;
  bool waiting_ = false;
  Clock::time_point waiting_since_;     // when the reader began to wait on the page
  std::optional<std::string> stopped_;  // why no more pieces are taken
  bool failed_ = false;                 // the body cannot be completed
  std::function<void()> on_data_;
};

}  // namespace tessary::framework
