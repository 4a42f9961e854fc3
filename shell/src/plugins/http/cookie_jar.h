#pragma once
// The cookie store of every request of the process (a libcurl share), kept in a file so that it
// survives restarts. Used on the transfer thread only.
#include <string>

#include "net/curl_handles.h"

namespace tessary::http {

class CookieJar {
 public:
  // `path` empty: cookies live in memory only.
  CookieJar(CURLSH* share, std::string path);

  void load();
  // Rewrites the file atomically (temporary file beside it, then rename), readable by the owner only.
  void save();

 private:
  std::string path_;
  CurlEasyPtr keeper_;  // never performs a transfer; only reaches the shared store
};

}  // namespace tessary::http
