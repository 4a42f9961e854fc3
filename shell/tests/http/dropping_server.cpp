/*
 * Serves one connection for DroppingServer. Each request whose body has fully arrived is recorded.
 * The first request on the connection gets a fixed 200 answer with the body "ok"; any later
 * request makes the server shut the socket without answering.
 */
#include "dropping_server.h"

#include <boost/asio/read.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>

namespace tessary::testing {

using boost::asio::ip::tcp;

std::vector<std::string> DroppingServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void DroppingServer::serve_connection(tcp::socket& socket) {
  boost::asio::streambuf buffer;
  for (int index = 0;; ++index) {
    const auto request = read_request_head(socket, buffer);
    if (!request) return;
    const auto length_header = request->headers.find("content-length");
    // Without Content-Length the request is taken to have no body; bytes already read past the
    // head stay in buffer and count toward the body.
    const std::size_t length = length_header == request->headers.end() ? 0 : std::stoul(length_header->second);
    boost::system::error_code error;
    // The request is counted once its body is in: only then could a server act on it.
    if (buffer.size() < length)
      boost::asio::read(socket, buffer, boost::asio::transfer_exactly(length - buffer.size()), error);
    if (error) return;
    // Drops this body, so the next read_request_head starts at the following request.
    buffer.consume(length);
    {
      std::lock_guard lock(mutex_);
      requests_.push_back(request->method + " " + request->target);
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
