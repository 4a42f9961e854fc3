/*
 * Decides whether the updater may fetch from an address. libcurl's URL API parses the text, then
 * the scheme and host are checked. https passes for any host; plain http passes only when loopback
 * http is allowed and the host is one of the loopback spellings below.
 */
#include "update_url.h"

#include <string>

#include "net/curl_handles.h"

namespace tessary::updater {
namespace {

bool is_loopback_host(std::string_view host) { return host == "127.0.0.1" || host == "[::1]" || host == "localhost"; }

}  // namespace

Status check_update_url(std::string_view url, bool allow_loopback_http, std::string_view what) {
  const auto refuse = [&](std::string_view why) {
    return fail(std::string(what) + " " + std::string(why) + ": " + std::string(url));
  };
  CurlUrlPtr parsed(curl_url());
  const std::string text(url);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) {
    return refuse("is not a valid address");
  }
  const auto scheme = curl_url_part(parsed.get(), CURLUPART_SCHEME);
  if (scheme.empty()) return refuse("is not a valid address");
  if (scheme != "https" && scheme != "http") return refuse("must use https");
  const auto host = curl_url_part(parsed.get(), CURLUPART_HOST);
  if (host.empty()) return refuse("is not a valid address");
  if (scheme == "https") return {};
  if (scheme == "http" && allow_loopback_http && is_loopback_host(host)) return {};
  return refuse("must use https");
}

}  // namespace tessary::updater
