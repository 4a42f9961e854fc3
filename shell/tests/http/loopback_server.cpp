#include "loopback_server.h"

#include <httplib.h>
#include <sodium.h>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

namespace tessary::testing {

struct LoopbackServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::mutex held_mutex;
  std::condition_variable held_released_cv;
  bool held_released = false;
  std::atomic<std::uint64_t> endless_sent{0};
  std::atomic<bool> endless_gone{false};
  std::atomic<std::uint64_t> served{0};

  // Bodies of /bytes/<n>, made once per size so that serving them costs only the sending.
  std::mutex bodies_mutex;
  std::map<std::size_t, std::shared_ptr<const std::vector<std::uint8_t>>> bodies;
  std::shared_ptr<const std::vector<std::uint8_t>> pattern(std::size_t size) {
    std::lock_guard lock(bodies_mutex);
    auto& body = bodies[size];
    if (!body) body = std::make_shared<const std::vector<std::uint8_t>>(pattern_bytes(size));
    return body;
  }
};

std::vector<std::uint8_t> LoopbackServer::pattern_bytes(std::size_t size) {
  std::vector<std::uint8_t> out(size);
  std::uint32_t state = 2463534242u;
  for (auto& byte : out) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    byte = static_cast<std::uint8_t>(state);
  }
  return out;
}

std::string LoopbackServer::event_text(std::size_t index) {
  return "event: content.delta\ndata: {\"seq\":" + std::to_string(index + 1) +
         ",\"type\":\"content.delta\",\"payload\":{\"text\":\"token " + std::to_string(index) + "\"}}\n\n";
}

std::string sha256_hex(const void* data, std::size_t size) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, static_cast<const unsigned char*>(data), size);
  char hex[2 * crypto_hash_sha256_BYTES + 1];
  sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
  return hex;
}

LoopbackServer::LoopbackServer(int port) : impl_(std::make_unique<Impl>()) {
  auto& s = impl_->server;
  Impl* impl = impl_.get();
  s.new_task_queue = [] { return new httplib::ThreadPool(48); };
  // The head and the body go out in two writes; with Nagle's rule the second waits for the client's
  // delayed ACK (some 40 ms), and request cycles would measure that wait instead of the client.
  s.set_tcp_nodelay(true);
  // Counted on arrival: the logger runs after the answer is written, so a client could read the whole
  // answer before the count moved.
  s.set_pre_routing_handler([impl](const httplib::Request&, httplib::Response&) {
    impl->served++;
    return httplib::Server::HandlerResponse::Unhandled;
  });

  s.Get(R"(/bytes/(\d+))", [impl](const httplib::Request& req, httplib::Response& res) {
    auto body = impl->pattern(std::stoull(req.matches[1]));
    res.set_content_provider(body->size(), "application/octet-stream",
                             [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                               const std::size_t piece = std::min<std::size_t>(length, 64 * 1024);
                               return sink.write(reinterpret_cast<const char*>(body->data() + offset), piece);
                             });
  });

  s.Get(R"(/events/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
    const std::size_t count = std::stoull(req.matches[1]);
    res.set_header("Cache-Control", "no-cache");
    res.set_chunked_content_provider("text/event-stream",
                                     [count, next = std::size_t{0}](std::size_t, httplib::DataSink& sink) mutable {
                                       if (next == count) {
                                         sink.done();
                                         return true;
                                       }
                                       const auto text = event_text(next++);
                                       return sink.write(text.data(), text.size());
                                     });
  });

  s.Get("/held", [impl](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [impl, step = 0](std::size_t, httplib::DataSink& sink) mutable {
      if (step == 0) {
        step = 1;
        return sink.write("first piece", 11);
      }
      std::unique_lock lock(impl->held_mutex);
      impl->held_released_cv.wait_for(lock, std::chrono::seconds(20), [impl] { return impl->held_released; });
      lock.unlock();
      sink.write("rest of body", 12);
      sink.done();
      return true;
    });
  });

  s.Get("/endless", [impl](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider(
        "application/octet-stream",
        [impl](std::size_t, httplib::DataSink& sink) {
          static const std::string chunk(64 * 1024, 'e');
          if (!sink.write(chunk.data(), chunk.size())) return false;
          impl->endless_sent += chunk.size();
          return true;
        },
        [impl](bool) { impl->endless_gone = true; });
  });

  auto redirect = [](const httplib::Request& req, httplib::Response& res) {
    const int status = req.has_param("status") ? std::stoi(req.get_param_value("status")) : 302;
    res.status = status;
    res.set_header("Location", req.get_param_value("to"));
    res.set_content("redirect body that nobody reads", "text/plain");
  };
  s.Get("/redirect", redirect);
  s.Post("/redirect", redirect);

  auto echo = [](const httplib::Request& req, httplib::Response& res) {
    nlohmann::json headers = nlohmann::json::array();
    for (const auto& [name, value] : req.headers) {
      if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" && name != "LOCAL_PORT") {
        headers.push_back({name, value});
      }
    }
    nlohmann::json answer = {{"method", req.method},
                             {"headers", headers},
                             {"body_size", req.body.size()},
                             {"body_sha256", sha256_hex(req.body.data(), req.body.size())}};
    res.set_content(answer.dump(), "application/json");
  };
  s.Get("/echo", echo);
  s.Post("/echo", echo);
  s.Put("/echo", echo);
  s.Patch("/echo", echo);
  s.Delete("/echo", echo);

  s.Get("/cookie/set", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Set-Cookie", "session=abc123; Path=/; Max-Age=3600; HttpOnly");
    res.set_content("ok", "text/plain");
  });
  s.Get("/cookie/echo", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.get_header_value("Cookie"), "text/plain");
  });

  s.Get(R"(/status/(\d+))",
        [](const httplib::Request& req, httplib::Response& res) { res.status = std::stoi(req.matches[1]); });

  s.Get("/headers-out", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Mixed-Case-Name", "Value  With   Inner Spaces");
    res.set_header("x-lower", "lower");
    res.set_header("X-Repeated", "one");
    res.set_header("X-Repeated", "two");
    res.set_content("body", "text/plain; charset=ISO-8859-1; format=flowed");
  });

  s.Get(R"(/cookie/many/(\d+)/(\w+))", [](const httplib::Request& req, httplib::Response& res) {
    const int count = std::stoi(req.matches[1]);
    for (int i = 0; i < count; ++i) {
      res.set_header("Set-Cookie", std::string(req.matches[2]) + "-" + std::to_string(i) + "=v; Max-Age=3600; Path=/");
    }
    res.set_content("ok", "text/plain");
  });

  s.Get("/raw-head", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("Content-Disposition", "attachment; filename=\"\xe6\x8a\xa5\xe5\x91\x8a.txt\"");
    res.set_header("X-Latin1", "caf\xe9");
    res.set_content("body", "text/plain");
  });

#ifndef _WIN32
  // The library marks its sockets SO_REUSEPORT only; their closed connections then keep a fixed port (the
  // bench's 18000) from the next server that asks for SO_REUSEADDR, the stand-in, for a minute.
  s.set_socket_options([](auto sock) {
    int yes = 1;
    setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
#endif
  if (port == 0) {
    impl_->port = s.bind_to_any_port("127.0.0.1");
  } else if (s.bind_to_port("127.0.0.1", port)) {
    impl_->port = port;
  }
  if (impl_->port > 0) {
    impl_->thread = std::thread([impl] { impl->server.listen_after_bind(); });
    // Stopping a server whose loop has not started yet would not stop it: wait until it runs.
    for (int i = 0; i < 5000 && !impl_->server.is_running(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

LoopbackServer::~LoopbackServer() {
  release_held();
  impl_->server.stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int LoopbackServer::port() const { return impl_->port; }
std::string LoopbackServer::origin() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }
std::string LoopbackServer::url(std::string_view path) const { return origin() + std::string(path); }

void LoopbackServer::release_held() {
  {
    std::lock_guard lock(impl_->held_mutex);
    impl_->held_released = true;
  }
  impl_->held_released_cv.notify_all();
}

std::uint64_t LoopbackServer::endless_bytes_sent() const { return impl_->endless_sent; }
bool LoopbackServer::endless_closed() const { return impl_->endless_gone; }
std::uint64_t LoopbackServer::requests_served() const { return impl_->served; }

}  // namespace tessary::testing
