#pragma once
// Runs every HTTP transfer of the plugin on one thread of its own with libcurl's multi interface:
// commands from the main thread arrive through a small mailbox and a wake-up of the poll.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "cookie_jar.h"
#include "net/curl_handles.h"
#include "transfer.h"

namespace tessary::http {

inline constexpr std::uint64_t kDefaultMaxRedirections = 20;
inline constexpr std::uint64_t kDefaultConnectTimeoutMs = 30'000;
// Cookies set by answers are saved together, this long after the first change.
inline constexpr std::chrono::milliseconds kCookieSaveDelay{500};

struct EngineSettings {
  std::string cookie_file;               // empty: cookies are kept in memory only
  std::string user_agent;                // sent when the request names none
  std::string trusted_certificates_pem;  // empty: the TLS library's own store
};

class TransferEngine {
 public:
  explicit TransferEngine(EngineSettings settings);
  ~TransferEngine();  // cancels what still runs and saves the cookies
  TransferEngine(const TransferEngine&) = delete;
  TransferEngine& operator=(const TransferEngine&) = delete;

  // `scope`: the URL patterns a redirect target must stay inside.
  void start(std::shared_ptr<Transfer> transfer, std::vector<std::string> scope);
  void resume(std::shared_ptr<Transfer> transfer);
  void cancel(std::shared_ptr<Transfer> transfer);

 private:
  struct Active;

  void post(std::function<void()> job);
  void run();
  void begin(const std::shared_ptr<Transfer>& transfer, std::vector<std::string> scope);
  void configure(Active& active);
  bool head_complete(Active& active);
  void follow_redirect(Active& active);
  void complete(CURL* easy, CURLcode result);
  void remove(const Transfer* transfer);

  static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user);
  static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user);
  static std::size_t on_read_body(char* buffer, std::size_t size, std::size_t count, void* user);
  static int on_seek_body(void* user, curl_off_t offset, int origin);
  static int on_connection_ready(void* user, char* remote_ip, char* local_ip, int remote_port, int local_port);
  static std::size_t on_read_stream(char* data, std::size_t size, std::size_t count, void* user);

  const EngineSettings settings_;
  CurlSharePtr share_;
  CurlMultiPtr multi_;
  CookieJar jar_;
  std::unordered_map<const Transfer*, std::unique_ptr<Active>> active_;  // transfer thread only
  std::optional<std::chrono::steady_clock::time_point> cookies_due_;     // transfer thread only

  std::mutex mailbox_mutex_;
  std::vector<std::function<void()>> mailbox_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tessary::http
