#pragma once
// Byte answers that travel out of band: the reply names a one-shot token, and the page fetches the
// bytes from the app scheme under it. Main thread only.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/bytes.h"

namespace tessary::framework {

class ByteReplyStore {
 public:
  // Never dropped: the bytes were already taken from their source, so the page fetches each one (it does
  // so at once); answers of a page that went away are freed with clear().
  std::string stash(Bytes bytes);
  // The bytes under `token`, once; nullopt for a token that is unknown or already taken.
  std::optional<Bytes> take(std::string_view token);
  void clear();
  std::size_t size() const { return replies_.size(); }

 private:
  std::map<std::string, Bytes, std::less<>> replies_;
};

}  // namespace tessary::framework
