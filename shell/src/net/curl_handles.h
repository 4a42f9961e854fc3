#pragma once
// Owning pointers for libcurl handles, the one-time global set-up libcurl asks for, and the parts of
// a parsed URL. Shared by the HTTP plugin, the updater and the checks on links the page opens.
#include <curl/curl.h>

#include <memory>
#include <string>

namespace tessary {

struct CurlEasyCleanup {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct CurlMultiCleanup {
  void operator()(CURLM* handle) const { curl_multi_cleanup(handle); }
};
struct CurlShareCleanup {
  void operator()(CURLSH* handle) const { curl_share_cleanup(handle); }
};
struct CurlUrlCleanup {
  void operator()(CURLU* handle) const { curl_url_cleanup(handle); }
};
struct CurlSlistFree {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlFree {
  void operator()(char* text) const { curl_free(text); }
};

using CurlEasyPtr = std::unique_ptr<CURL, CurlEasyCleanup>;
using CurlMultiPtr = std::unique_ptr<CURLM, CurlMultiCleanup>;
using CurlSharePtr = std::unique_ptr<CURLSH, CurlShareCleanup>;
using CurlUrlPtr = std::unique_ptr<CURLU, CurlUrlCleanup>;
using CurlSlistPtr = std::unique_ptr<curl_slist, CurlSlistFree>;
using CurlTextPtr = std::unique_ptr<char, CurlFree>;

// curl_global_init is not thread-safe; every user of libcurl calls this before its first handle.
void ensure_curl_initialised();

// One part of a parsed URL (`flags` as curl_url_get takes them); empty when the URL has none.
std::string curl_url_part(CURLU* url, CURLUPart part, unsigned flags = 0);

}  // namespace tessary
