#pragma once
// An HTTP/1.1 server on 127.0.0.1 that answers the first request of each connection and keeps the
// connection open, then closes it on the next request without answering: what a client sees when a
// server drops a kept-alive connection just as a request arrives. One connection at a time.
#include <mutex>
#include <string>
#include <vector>

#include "support/loopback_listener.h"

namespace tessary::testing {

class DroppingServer {
 public:
  std::string url(const std::string& path) const { return listener_.url(path); }
  // "METHOD /path" of every request received whole, in order, answered or not.
  std::vector<std::string> requests() const;

 private:
  void serve_connection(boost::asio::ip::tcp::socket& socket);

  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  LoopbackListener listener_{[this](boost::asio::ip::tcp::socket& socket) { serve_connection(socket); }};
};

}  // namespace tessary::testing
