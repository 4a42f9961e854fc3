/*
 * Small libcurl helpers: a once-per-process global initialisation, and a URL-part getter that
 * frees libcurl's string before answering.
 */
#include "net/curl_handles.h"

namespace tessary {

void ensure_curl_initialised() {
  static const bool initialised = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)initialised;
}

std::string curl_url_part(CURLU* url, CURLUPart part, unsigned flags) {
  char* raw = nullptr;
  if (curl_url_get(url, part, &raw, flags) != CURLUE_OK || !raw) return {};
  CurlTextPtr owned(raw);
  return std::string(owned.get());
}

}  // namespace tessary
