/*
 * Parses and normalises http(s) URLs with libcurl's URL API, and decides whether a URL falls
 * inside a list of grant patterns. parse_http_url and resolve_location both load text into a CURLU
 * handle and hand it to describe. describe reads back the parts: scheme and host lower-cased, the
 * port with the scheme's default filled in, a path of at least "/", and whether any user, password
 * or options part is present. url_in_scope parses each pattern the same way, so both sides are
 * compared in the same normalised form.
 */
#include "url_scope.h"

#include <algorithm>
#include <cctype>

#include "net/curl_handles.h"

namespace tessary::http {
namespace {

// The cast to unsigned char keeps bytes above 127 from reaching std::tolower as negative values,
// which it does not accept.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

Result<HttpUrl> describe(CURLU* url, std::string_view shown) {
  HttpUrl out;
  out.scheme = lower(curl_url_part(url, CURLUPART_SCHEME));
  if (out.scheme != "http" && out.scheme != "https") {
    return fail("unsupported URL scheme in `" + std::string(shown) + "`: only http and https are allowed");
  }
  out.host = lower(curl_url_part(url, CURLUPART_HOST));
  if (out.host.empty()) return fail("invalid URL `" + std::string(shown) + "`: no host");
  out.port = curl_url_part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
  out.path = curl_url_part(url, CURLUPART_PATH);
  if (out.path.empty()) out.path = "/";
  // A user, a password or login options each set the flag, and url_in_scope refuses any URL with
  // it set.
  out.has_userinfo = !curl_url_part(url, CURLUPART_USER).empty() || !curl_url_part(url, CURLUPART_PASSWORD).empty() ||
                     !curl_url_part(url, CURLUPART_OPTIONS).empty();
  // The text is read back from the handle, so it is the parser's normalised form rather than the
  // caller's input.
  out.text = curl_url_part(url, CURLUPART_URL);
  return out;
}

}  // namespace

Result<HttpUrl> parse_http_url(std::string_view text) {
  CurlUrlPtr url(curl_url());
  const std::string owned(text);
  // No CURLU_URLENCODE / ALLOW_SPACE: a URL that needs repairing is refused rather than guessed at.
  if (auto code = curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), 0); code != CURLUE_OK) {
    return fail("invalid URL `" + owned + "`: " + curl_url_strerror(code));
  }
  return describe(url.get(), owned);
}

Result<HttpUrl> resolve_location(std::string_view base, std::string_view location) {
  CurlUrlPtr url(curl_url());
  const std::string base_text(base), location_text(location);
  // A failing base gets no libcurl reason in its message, unlike a failing location.
  if (curl_url_set(url.get(), CURLUPART_URL, base_text.c_str(), 0) != CURLUE_OK) {
    return fail("invalid URL `" + base_text + "`");
  }
  // Setting a URL on a handle that holds one resolves it as a relative reference.
  if (auto code = curl_url_set(url.get(), CURLUPART_URL, location_text.c_str(), 0); code != CURLUE_OK) {
    return fail("invalid redirect location `" + location_text + "`: " + curl_url_strerror(code));
  }
  // Errors from describe quote the location as the answer gave it, not the resolved URL.
  return describe(url.get(), location_text);
}

bool url_in_scope(const HttpUrl& url, const std::vector<std::string>& patterns) {
  if (url.has_userinfo) return false;
  for (const auto& pattern : patterns) {
    const bool subtree = pattern.ends_with("**");
    const std::string base = subtree ? pattern.substr(0, pattern.size() - 2) : pattern;
    if (base.find('*') != std::string::npos) continue;  // other wildcards are not used by any grant
    auto allowed = parse_http_url(base);
    // A pattern that does not parse is skipped rather than failing the whole check.
    if (!allowed || allowed->has_userinfo) continue;
    if (allowed->scheme != url.scheme || allowed->host != url.host || allowed->port != url.port) continue;
    // The subtree test is a prefix test on characters, not path segments, so base path "/a" admits
    // both "/a/b" and "/ab".
    if (subtree ? url.path.starts_with(allowed->path) : url.path == allowed->path) return true;
  }
  return false;
}

}  // namespace tessary::http
