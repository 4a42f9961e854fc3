/*
 * Keeps byte answers in a map under random tokens. take moves the bytes out and erases the entry,
 * so each token yields its bytes once, and clear drops them all.
 */
#include "framework/byte_reply_store.h"

#include "framework/random_token.h"

namespace tessary::framework {

std::string ByteReplyStore::stash(Bytes bytes) {
  auto token = random_token();
  replies_.emplace(token, std::move(bytes));
  return token;
}

std::optional<Bytes> ByteReplyStore::take(std::string_view token) {
  auto it = replies_.find(token);
  if (it == replies_.end()) return std::nullopt;
  auto bytes = std::move(it->second);
  replies_.erase(it);
  return bytes;
}

void ByteReplyStore::clear() { replies_.clear(); }

}  // namespace tessary::framework
