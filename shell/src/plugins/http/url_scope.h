#pragma once
// Which URLs a fetch may reach: the grant's URL patterns ("http://127.0.0.1:18000/**") compared by
// scheme, host and effective port exactly, and by path prefix, on URLs parsed the way libcurl sends them.
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace tessary::http {

struct HttpUrl {
  std::string text;  // the URL as it will be sent (normalised by the parser)
  std::string scheme, host, port, path;
  bool has_userinfo = false;
};

// An absolute http(s) URL, or a clear reason why not.
Result<HttpUrl> parse_http_url(std::string_view url);

// The absolute URL a Location header points to, resolved against the URL that answered it.
Result<HttpUrl> resolve_location(std::string_view base, std::string_view location);

// True when `url` falls inside one of `patterns`. A pattern ending in "**" admits every path below
// its prefix; any other pattern admits exactly its own URL. URLs carrying user information never match.
bool url_in_scope(const HttpUrl& url, const std::vector<std::string>& patterns);

}  // namespace tessary::http
