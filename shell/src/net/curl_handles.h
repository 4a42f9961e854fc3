#pragma once
// Owning pointers for libcurl handles, the one-time global set-up libcurl asks for, and the parts of
// a parsed URL. Shared by the HTTP plugin, the updater and the checks on links the page opens.
#include <curl/curl.h>

#include <string>

#include "base/owned.h"

namespace tessary {

using CurlEasyPtr = Owned<CURL, curl_easy_cleanup>;
using CurlMultiPtr = Owned<CURLM, curl_multi_cleanup>;
using CurlSharePtr = Owned<CURLSH, curl_share_cleanup>;
using CurlUrlPtr = Owned<CURLU, curl_url_cleanup>;
using CurlSlistPtr = Owned<curl_slist, curl_slist_free_all>;
using CurlTextPtr = Owned<char, curl_free>;

// curl_global_init is not thread-safe; every user of libcurl calls this before its first handle.
void ensure_curl_initialised();

// One part of a parsed URL (`flags` as curl_url_get takes them); empty when the URL has none.
std::string curl_url_part(CURLU* url, CURLUPart part, unsigned flags = 0);

}  // namespace tessary
