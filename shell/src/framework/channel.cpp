/*
 * Sends messages to a page-side channel. from_arg reads its id from an object {"$channel": n}.
 * send numbers each message from a shared atomic counter, so copies of a Channel share one
 * sequence, and posts its delivery to the main thread.
 */
#include "channel.h"

#include "runtime.h"

namespace tessary::framework {

Channel::Channel(std::uint64_t id, ChannelDelivery delivery)
    : id_(id), next_index_(std::make_shared<std::atomic<std::uint64_t>>(0)), delivery_(std::move(delivery)) {}

Result<Channel> Channel::from_arg(const Json& value, ChannelDelivery delivery) {
  if (!value.is_object()) return fail("expected a channel");
  auto it = value.find("$channel");
  // Non-integers and negative numbers are refused before the unsigned read.
  if (it == value.end() || !it->is_number_integer() || it->get<std::int64_t>() < 0) return fail("expected a channel");
  return Channel(it->get<std::uint64_t>(), std::move(delivery));
}

void Channel::send(const OrderedJson& message) const {
  const auto index = next_index_->fetch_add(1);
  // Invalid UTF-8 is replaced rather than thrown on.
  auto text = message.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
  Runtime::post_main([delivery = delivery_, id = id_, index, text = std::move(text)]() mutable {
    // An empty delivery function drops the message.
    if (delivery) delivery(id, index, std::move(text));
  });
}

}  // namespace tessary::framework
