#pragma once
// An HTTP/1.1 server on 127.0.0.1 that answers the first request of each connection and keeps the
// connection open, then closes it on the next request without answering: what a client sees when a
// server drops a kept-alive connection just as a request arrives. One connection at a time.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessary::testing {

class DroppingServer {
 public:
  DroppingServer();
  ~DroppingServer();
  DroppingServer(const DroppingServer&) = delete;
  DroppingServer& operator=(const DroppingServer&) = delete;

  std::string url(const std::string& path) const;
  // "METHOD /path" of every request received whole, in order, answered or not.
  std::vector<std::string> requests() const;

 private:
  void serve();
  void serve_connection(boost::asio::ip::tcp::socket& socket);

  boost::asio::io_context io_;
  boost::asio::ip::tcp::acceptor acceptor_;
  unsigned short port_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
  boost::asio::ip::tcp::socket* open_ = nullptr;  // the connection being served
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tessary::testing
