#pragma once
// The URL Standard's basic parser, for the two schemes the shell ever hands out (http and https),
// parsed without a base. Browsers and the page's own `URL` read addresses this way, so the shell must
// too: a link the page accepted has to reach the browser in the same form.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tessary {

struct WebUrl {
  std::string scheme;  // "http" or "https"
  std::string username;
  std::string password;
  std::string host;                   // serialised: ASCII domain, dotted IPv4 or "[v6]"
  std::optional<std::uint16_t> port;  // none when absent or the scheme's default
  std::vector<std::string> path;
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  std::string serialize() const;
};

// Fails for unparsable text and for any scheme other than http and https.
Result<WebUrl> parse_web_url(std::string_view input);

// Host parsing alone (percent-decoding, IDNA to ASCII, IPv4 and IPv6 forms).
Result<std::string> parse_special_host(std::string_view input);

}  // namespace tessary
