#include "source_url.h"

#include "net/curl_handles.h"

namespace tessary {

Result<std::string> normalize_web_address(std::string_view text) {
  for (unsigned char c : text) {
    if (c == '\\' || c < 0x20 || c == 0x7F) return fail("forbidden character");
  }
  // U+0080 to U+009F in UTF-8: C2 80 .. C2 9F.
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) == 0xC2 && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      return fail("forbidden character");
    }
  }
  // Leading and trailing spaces are dropped by URL parsing.
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);

  CurlUrlPtr url(curl_url());
  const std::string input(text);
  if (curl_url_set(url.get(), CURLUPART_URL, input.c_str(), CURLU_URLENCODE | CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
    return fail("not an absolute URL");
  }
  const auto scheme = curl_url_part(url.get(), CURLUPART_SCHEME);
  if (scheme != "http" && scheme != "https") return fail("not a web address");
  if (curl_url_part(url.get(), CURLUPART_HOST).empty()) return fail("no host");
  if (!curl_url_part(url.get(), CURLUPART_USER).empty() || !curl_url_part(url.get(), CURLUPART_PASSWORD).empty()) {
    return fail("credentials in the address");
  }
  curl_url_set(url.get(), CURLUPART_USER, nullptr, 0);
  curl_url_set(url.get(), CURLUPART_PASSWORD, nullptr, 0);
  auto serialized = curl_url_part(url.get(), CURLUPART_URL);
  if (serialized.empty()) return fail("not an absolute URL");
  return serialized;
}

}  // namespace tessary
