#pragma once
// What the tests' hand-written HTTP/1.1 servers share: a listener on 127.0.0.1 that takes one
// connection at a time on a thread of its own, and the reading of a request's head.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <cctype>
#include <functional>
#include <istream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

namespace tessary::testing {

struct HttpRequest {
  std::string method, target;
  std::map<std::string, std::string> headers;  // names in lower case
};

// Reads one request's head from `buffer` (filled from `socket` as needed); nothing when the client
// closed or sent no whole head. The body, if any, stays in `buffer` and on the socket.
inline std::optional<HttpRequest> read_request_head(boost::asio::ip::tcp::socket& socket,
                                                    boost::asio::streambuf& buffer) {
  boost::system::error_code error;
  boost::asio::read_until(socket, buffer, "\r\n\r\n", error);
  if (error) return std::nullopt;
  std::istream stream(&buffer);
  HttpRequest request;
  std::string line;
  std::getline(stream, line);
  std::istringstream(line) >> request.method >> request.target;
  while (std::getline(stream, line) && line != "\r") {
    const auto colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.erase(0, 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    request.headers[name] = value;
  }
  return request;
}

// Accepts on a free loopback port and hands each connection to `serve`, one after another. Declare it
// last in its server, so that it stops (and joins its thread) before what `serve` uses goes away.
class LoopbackListener {
 public:
  using Serve = std::function<void(boost::asio::ip::tcp::socket&)>;

  explicit LoopbackListener(Serve serve)
      : acceptor_(io_, {boost::asio::ip::make_address("127.0.0.1"), 0}),
        port_(acceptor_.local_endpoint().port()),
        thread_([this, serve = std::move(serve)] { run(serve); }) {}

  ~LoopbackListener() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      // A kept-alive connection the client still holds would keep `serve` waiting for its next request.
      boost::system::error_code ignored;
      if (open_) open_->shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
    }
    // Wake the blocking accept with one last connection.
    boost::system::error_code ignored;
    boost::asio::ip::tcp::socket waker(io_);
    waker.connect({boost::asio::ip::make_address("127.0.0.1"), port_}, ignored);
    thread_.join();
  }
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  void run(const Serve& serve) {
    for (;;) {
      boost::asio::ip::tcp::socket socket(io_);
      boost::system::error_code error;
      acceptor_.accept(socket, error);
      {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        open_ = &socket;
      }
      if (!error) serve(socket);
      std::lock_guard lock(mutex_);
      open_ = nullptr;
    }
  }

  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  unsigned short port_;
  std::mutex mutex_;
  boost::asio::ip::tcp::socket* open_ = nullptr;  // the connection being served
  bool stopping_ = false;
  std::thread thread_;  // last: it starts once everything above is set
};

}  // namespace tessary::testing
