#include "plugins/http/url_scope.h"

#include <gtest/gtest.h>

namespace tessary::http {
namespace {

struct ScopeCase {
  const char* pattern;
  const char* url;
  bool allowed;
};

bool allowed(const ScopeCase& c) {
  auto url = parse_http_url(c.url);
  return url && url_in_scope(*url, {c.pattern});
}

class UrlScope : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(UrlScope, DecidesByTheParsedUrl) {
  EXPECT_EQ(allowed(GetParam()), GetParam().allowed) << GetParam().url << " against " << GetParam().pattern;
}

constexpr const char* kLocal = "http://127.0.0.1:18000/**";
constexpr const char* kProduction = "https://api.tessary.tech/**";
constexpr const char* kApiOnly = "https://api.tessary.tech/api/**";

INSTANTIATE_TEST_SUITE_P(
    Patterns, UrlScope,
    ::testing::Values(
        ScopeCase{kLocal, "http://127.0.0.1:18000/api/conversations?x=1", true},
        ScopeCase{kLocal, "http://127.0.0.1:18000", true}, ScopeCase{kLocal, "http://127.0.0.1:18001/api", false},
        ScopeCase{kLocal, "https://127.0.0.1:18000/api", false}, ScopeCase{kLocal, "http://localhost:18000/api", false},
        ScopeCase{kLocal, "http://127.0.0.1/api", false},
        ScopeCase{kLocal, "http://127.0.0.1:18000@evil.example/", false},
        ScopeCase{kLocal, "http://user:secret@127.0.0.1:18000/", false},
        ScopeCase{kProduction, "https://api.tessary.tech/api/auth/me", true},
        ScopeCase{kProduction, "https://api.tessary.tech:443/api", true},
        ScopeCase{kProduction, "HTTPS://API.Tessary.TECH/api", true},
        ScopeCase{kProduction, "https://api.tessary.tech.evil.com/", false},
        ScopeCase{kProduction, "https://evil.com/api.tessary.tech/", false},
        ScopeCase{kProduction, "https://evil.com/?https://api.tessary.tech/", false},
        ScopeCase{kProduction, "https://api.tessary.tech:8443/", false},
        ScopeCase{kProduction, "http://api.tessary.tech/", false},
        ScopeCase{kProduction, "ftp://api.tessary.tech/", false}, ScopeCase{kProduction, "file:///etc/passwd", false},
        ScopeCase{kProduction, "//api.tessary.tech/", false},
        ScopeCase{kProduction, "https://api.tessary.tech\\@evil.com/", false},
        ScopeCase{kProduction, "https://api.tessary.tech%2eevil.com/", false},
        ScopeCase{kApiOnly, "https://api.tessary.tech/api/x", true},
        ScopeCase{kApiOnly, "https://api.tessary.tech/apix", false},
        ScopeCase{kApiOnly, "https://api.tessary.tech/api/../admin", false},
        ScopeCase{"https://api.tessary.tech/exact", "https://api.tessary.tech/exact", true},
        ScopeCase{"https://api.tessary.tech/exact", "https://api.tessary.tech/exact/more", false}));

TEST(UrlScopeRedirects, ResolvesRelativeAndAbsoluteLocations) {
  auto relative = resolve_location("http://127.0.0.1:18000/a/b?q=1", "../c");
  ASSERT_TRUE(relative);
  EXPECT_EQ(relative->text, "http://127.0.0.1:18000/c");

  auto absolute = resolve_location("http://127.0.0.1:18000/a", "https://api.tessary.tech/x");
  ASSERT_TRUE(absolute);
  EXPECT_EQ(absolute->host, "api.tessary.tech");

  EXPECT_FALSE(resolve_location("http://127.0.0.1:18000/a", "file:///etc/passwd"));
}

TEST(UrlScopeEmpty, NoPatternAdmitsNothing) {
  auto url = parse_http_url("https://api.tessary.tech/");
  ASSERT_TRUE(url);
  EXPECT_FALSE(url_in_scope(*url, {}));
}

}  // namespace
}  // namespace tessary::http
