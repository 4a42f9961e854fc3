#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (a free port) for tests and benchmarks of the HTTP plugin.
// Routes:
//   GET  /bytes/<n>          n bytes of pattern_bytes(), with Content-Length
//   GET  /events/<n>         a text/event-stream of n events, each written on its own
//   GET  /held               "first piece", then waits for release_held() before "rest of body"
//   GET  /endless            64 KiB chunks until the client goes away (counted in endless_bytes_sent())
//   GET  /redirect?to=&status=   a redirect (default 302) to `to`
//   any  /echo               JSON {method, headers: [[name, value]...], body_size, body_sha256}
//   GET  /cookie/set         Set-Cookie: session=abc123 (an hour); /cookie/echo answers the Cookie header
//   GET  /cookie/many/<n>/<tag>   n cookies <tag>-0 ... <tag>-(n-1), each for an hour
//   GET  /status/<code>      that status and no body
//   GET  /headers-out        a text body with mixed-case, repeated and oddly spaced headers
//   GET  /raw-head           header values with bytes above 0x7F
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessary::testing {

class LoopbackServer {
 public:
  explicit LoopbackServer(int port = 0);  // 0: any free port
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const;
  std::string origin() const;  // "http://127.0.0.1:<port>"
  std::string url(std::string_view path) const;

  void release_held();
  std::uint64_t endless_bytes_sent() const;
  bool endless_closed() const;
  std::uint64_t requests_served() const;  // requests received, counted before they are answered

  static std::vector<std::uint8_t> pattern_bytes(std::size_t size);
  static std::string event_text(std::size_t index);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

std::string sha256_hex(const void* data, std::size_t size);

}  // namespace tessary::testing
