#pragma once
// A channel the page opened for one operation (e.g. a download's progress). The native side pushes
// messages on it, in order; nothing is pushed unasked. Sending is allowed from any thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/json.h"
#include "base/result.h"

namespace tessary::framework {

// Delivers one message to the page's channel `id`; called on the main thread, in send order.
using ChannelDelivery = std::function<void(std::uint64_t id, std::uint64_t index, std::string json)>;

class Channel {
 public:
  Channel(std::uint64_t id, ChannelDelivery delivery);

  // The page passes a channel as the argument value {"$channel": <id>}.
  static Result<Channel> from_arg(const Json& value, ChannelDelivery delivery);

  std::uint64_t id() const { return id_; }
  void send(const OrderedJson& message) const;

 private:
  std::uint64_t id_;
  std::shared_ptr<std::atomic<std::uint64_t>> next_index_;
  ChannelDelivery delivery_;
};

}  // namespace tessary::framework
