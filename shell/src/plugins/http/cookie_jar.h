#pragma once
// The cookie store of every request of the process (a libcurl share), kept in a file so that it
// survives restarts. Used on the transfer thread only, apart from its own writer thread.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "net/curl_handles.h"

namespace tessary::http {

// Bounds as browsers keep them: a host cannot crowd out the others, and the store stays small.
inline constexpr std::size_t kMaxCookiesPerHost = 180;
inline constexpr std::size_t kMaxCookies = 3000;
// Far above what the bounds let the program write; a larger file was not written by it.
inline constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

class CookieJar {
 public:
  // `path` empty: cookies live in memory only.
  CookieJar(CURLSH* share, std::string path);
  ~CookieJar();  // finishes a write in progress (the engine saves once more before, at its exit)
  CookieJar(const CookieJar&) = delete;
  CookieJar& operator=(const CookieJar&) = delete;

  void load();
  // Drops the cookies above the bounds: per host the ones that expire first, session cookies last.
  void trim();
  // Hands the current cookies to the writer thread; the transfer thread goes on at once.
  void save_later();
  // Writes the current cookies now, after any write in progress (atomically, owner-only).
  void save();

  std::size_t count();

 private:
  std::optional<std::string> snapshot();
  void write(const std::string& text);
  void writer_loop();

  std::string path_;
  CurlEasyPtr keeper_;  // never performs a transfer; only reaches the shared store

  std::mutex mutex_;  // guards the members below, shared with the writer thread
  std::condition_variable wake_;
  std::optional<std::string> pending_;
  bool writing_ = false;
  bool stopping_ = false;
  std::thread writer_;
};

}  // namespace tessary::http
