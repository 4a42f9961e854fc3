/*
 * Answers one connection for the listener thread. It reads the request head, then records the
 * request and copies the handler under the mutex that requests() and set_handler() also take. It
 * runs the handler outside that lock, then writes the status line, headers and body in pieces,
 * chunked or not. The connection is always closed afterwards, matching the "Connection: close"
 * header it sends.
 */
#include "scripted_server.h"

#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <sstream>
#include <thread>

namespace tessary::testing {

using boost::asio::ip::tcp;

std::vector<HttpRequest> ScriptedServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void ScriptedServer::set_handler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void ScriptedServer::answer(tcp::socket& socket) {
  boost::asio::streambuf buffer;
  const auto read = read_request_head(socket, buffer);
  if (!read) return;
  const HttpRequest& request = *read;
  boost::system::error_code error;
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    // A copy, so the handler runs without holding the lock, and a set_handler call during the
    // answer only affects later connections.
    handler = handler_;
  }
  const HttpResponse response = handler(request);
  if (response.delay.count() > 0) std::this_thread::sleep_for(response.delay);

  std::string head = "HTTP/1.1 " + std::to_string(response.status) + " Scripted\r\nConnection: close\r\n";
  for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
  if (response.chunked) {
    head += "Transfer-Encoding: chunked\r\n";
  } else if (response.status != 204) {
    head += "Content-Length: " + std::to_string(response.announced_length.value_or(response.body.size())) + "\r\n";
  }
  head += "\r\n";
  boost::asio::write(socket, boost::asio::buffer(head), error);

  // Example: with a 10000-byte body and send_only 5000, the default 4096-byte pieces send 4096
  // bytes and then 904.
  const std::size_t to_send = std::min(response.body.size(), response.send_only.value_or(response.body.size()));
  for (std::size_t offset = 0; offset < to_send && !error; offset += response.piece_size) {
    const auto piece = std::string_view(response.body).substr(offset, std::min(response.piece_size, to_send - offset));
    if (response.chunked) {
      std::ostringstream size;
      // Chunk sizes are hex, so a 65536-byte piece is announced as "10000".
      size << std::hex << piece.size() << "\r\n";
      boost::asio::write(socket, boost::asio::buffer(size.str()), error);
      boost::asio::write(socket, boost::asio::buffer(piece.data(), piece.size()), error);
      boost::asio::write(socket, boost::asio::buffer("\r\n", 2), error);
    } else {
      boost::asio::write(socket, boost::asio::buffer(piece.data(), piece.size()), error);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // let the client see separate chunks
  }
  // With send_only set, the closing zero chunk is never sent, even if send_only covers the whole
  // body, so the client sees a chunked body that does not end.
  if (response.chunked && !response.send_only && !error)
    boost::asio::write(socket, boost::asio::buffer("0\r\n\r\n", 5), error);
  // Errors here go into `error` and are not checked, since the answer is over either way.
  socket.shutdown(tcp::socket::shutdown_both, error);
  socket.close(error);
}

}  // namespace tessary::testing
