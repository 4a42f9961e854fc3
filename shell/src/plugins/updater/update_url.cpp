#include "update_url.h"

#include <curl/curl.h>

#include <memory>
#include <string>

namespace tessary::updater {
namespace {

struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct CurlTextDeleter {
  void operator()(char* text) const { curl_free(text); }
};
using CurlText = std::unique_ptr<char, CurlTextDeleter>;

CurlText url_part(CURLU* url, CURLUPart part) {
  char* text = nullptr;
  if (curl_url_get(url, part, &text, 0) != CURLUE_OK) return nullptr;
  return CurlText(text);
}

bool is_loopback_host(std::string_view host) {
  return host == "127.0.0.1" || host == "[::1]" || host == "localhost";
}

}  // namespace

Status check_update_url(std::string_view url, bool allow_loopback_http, std::string_view what) {
  const auto refuse = [&](std::string_view why) {
    return fail(std::string(what) + " " + std::string(why) + ": " + std::string(url));
  };
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  const std::string text(url);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
    return refuse("is not a valid address");
  }
  const auto scheme = url_part(parsed.get(), CURLUPART_SCHEME);
  if (!scheme) return refuse("is not a valid address");
  const std::string_view scheme_text(scheme.get());
  if (scheme_text != "https" && scheme_text != "http") return refuse("must use https");
  const auto host = url_part(parsed.get(), CURLUPART_HOST);
  if (!host) return refuse("is not a valid address");
  if (scheme_text == "https") return {};
  if (scheme_text == "http" && allow_loopback_http && is_loopback_host(host.get())) return {};
  return refuse("must use https");
}

}  // namespace tessary::updater
