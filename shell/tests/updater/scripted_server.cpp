#include "scripted_server.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <istream>
#include <sstream>

namespace tessary::testing {

using boost::asio::ip::tcp;

ScriptedServer::ScriptedServer(Handler handler)
    : acceptor_(io_, tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), 0)), handler_(std::move(handler)) {
  port_ = acceptor_.local_endpoint().port();
  thread_ = std::thread([this] { serve(); });
}

ScriptedServer::~ScriptedServer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  // Wake the blocking accept with one last connection.
  boost::system::error_code ignored;
  tcp::socket waker(io_);
  waker.connect(tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port_), ignored);
  thread_.join();
}

std::string ScriptedServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<HttpRequest> ScriptedServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void ScriptedServer::set_handler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void ScriptedServer::serve() {
  while (true) {
    tcp::socket socket(io_);
    boost::system::error_code error;
    acceptor_.accept(socket, error);
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
    }
    if (!error) answer(socket);
  }
}

void ScriptedServer::answer(tcp::socket& socket) {
  boost::system::error_code error;
  boost::asio::streambuf buffer;
  boost::asio::read_until(socket, buffer, "\r\n\r\n", error);
  if (error) return;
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
    while (!value.empty() && (value.front() == ' ')) value.erase(0, 1);
    while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
    request.headers[name] = value;
  }
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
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

  const std::size_t to_send = std::min(response.body.size(), response.send_only.value_or(response.body.size()));
  for (std::size_t offset = 0; offset < to_send && !error; offset += response.piece_size) {
    const auto piece = std::string_view(response.body).substr(offset, std::min(response.piece_size, to_send - offset));
    if (response.chunked) {
      std::ostringstream size;
      size << std::hex << piece.size() << "\r\n";
      boost::asio::write(socket, boost::asio::buffer(size.str()), error);
      boost::asio::write(socket, boost::asio::buffer(piece.data(), piece.size()), error);
      boost::asio::write(socket, boost::asio::buffer("\r\n", 2), error);
    } else {
      boost::asio::write(socket, boost::asio::buffer(piece.data(), piece.size()), error);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // let the client see separate chunks
  }
  if (response.chunked && !response.send_only && !error)
    boost::asio::write(socket, boost::asio::buffer("0\r\n\r\n", 5), error);
  socket.shutdown(tcp::socket::shutdown_both, error);
  socket.close(error);
}

}  // namespace tessary::testing
