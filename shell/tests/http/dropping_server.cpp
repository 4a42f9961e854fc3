#include "dropping_server.h"

#include <boost/asio/read.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <cctype>
#include <istream>

namespace tessary::testing {

using boost::asio::ip::tcp;

DroppingServer::DroppingServer() : acceptor_(io_, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)) {
  port_ = acceptor_.local_endpoint().port();
  thread_ = std::thread([this] { serve(); });
}

DroppingServer::~DroppingServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // A kept-alive connection the client still holds would keep the server waiting for its next request.
    boost::system::error_code ignored;
    if (open_) open_->shutdown(tcp::socket::shutdown_both, ignored);
  }
  // Wake the blocking accept with one last connection.
  boost::system::error_code ignored;
  tcp::socket waker(io_);
  waker.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port_), ignored);
  thread_.join();
}

std::string DroppingServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> DroppingServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void DroppingServer::serve() {
  for (;;) {
    tcp::socket socket(io_);
    boost::system::error_code error;
    acceptor_.accept(socket, error);
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      open_ = &socket;
    }
    if (!error) serve_connection(socket);
    std::lock_guard lock(mutex_);
    open_ = nullptr;
  }
}

void DroppingServer::serve_connection(tcp::socket& socket) {
  boost::asio::streambuf buffer;
  for (int index = 0;; ++index) {
    boost::system::error_code error;
    boost::asio::read_until(socket, buffer, "\r\n\r\n", error);
    if (error) return;
    std::istream stream(&buffer);
    std::string line;
    std::getline(stream, line);
    const std::string request_line = line.substr(0, line.rfind(' '));  // "METHOD /path"
    std::size_t length = 0;
    while (std::getline(stream, line) && line != "\r") {
      std::string name = line.substr(0, line.find(':'));
      for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (name == "content-length") length = std::stoul(line.substr(line.find(':') + 1));
    }
    // The request is counted once its body is in: only then could a server act on it.
    if (buffer.size() < length)
      boost::asio::read(socket, buffer, boost::asio::transfer_exactly(length - buffer.size()), error);
    if (error) return;
    buffer.consume(length);
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request_line);
    }
    if (index > 0) {
      socket.shutdown(tcp::socket::shutdown_both, error);
      socket.close(error);
      return;
    }
    static const std::string kAnswer = "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 2\r\n\r\nok";
    boost::asio::write(socket, boost::asio::buffer(kAnswer), error);
    if (error) return;
  }
}

}  // namespace tessary::testing
