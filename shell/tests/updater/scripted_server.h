#pragma once
// A scripted HTTP/1.1 server on 127.0.0.1 for the updater's transfers: one connection at a time,
// each answered by the handler and then closed. Answers can be cut short, over-long or chunked.
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/loopback_listener.h"

namespace tessary::testing {

struct HttpResponse {
  int status = 200;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // Content-Length as announced; by default the body's size. Ignored when chunked.
  std::optional<std::size_t> announced_length;
  bool chunked = false;
  // Only this many body bytes are sent before the connection closes.
  std::optional<std::size_t> send_only;
  std::size_t piece_size = 4096;       // the body goes out in pieces, so a client sees several chunks
  std::chrono::milliseconds delay{0};  // before answering
};

class ScriptedServer {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;
  explicit ScriptedServer(Handler handler) : handler_(std::move(handler)) {}

  std::string url(const std::string& path) const { return listener_.url(path); }
  std::vector<HttpRequest> requests() const;
  void set_handler(Handler handler);

 private:
  void answer(boost::asio::ip::tcp::socket& socket);

  mutable std::mutex mutex_;
  Handler handler_;
  std::vector<HttpRequest> requests_;
  LoopbackListener listener_{[this](boost::asio::ip::tcp::socket& socket) { answer(socket); }};
};

}  // namespace tessary::testing
