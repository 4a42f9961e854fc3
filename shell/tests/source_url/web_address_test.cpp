#include <gtest/gtest.h>

#include "source_url/source_url.h"
#include "source_url/whatwg_url.h"

namespace tessary {
namespace {

struct Case {
  const char* text;
  const char* opened;  // null: refused
};

TEST(WebAddress, RefusesWhatIsNotAPlainWebAddressAndOpensTheParsersForm) {
  const Case cases[] = {
      {"", nullptr},
      {"reports/a.md", nullptr},
      {"ftp://example.org/a", nullptr},
      {"mailto:someone@example.org", nullptr},
      {"file:///etc/passwd", nullptr},
      {"https://user@example.org/", nullptr},
      {"https://:secret@example.org/", nullptr},
      {"https://user:secret@example.org/", nullptr},
      {"https://@example.org/a", "https://example.org/a"},
      {"https://example.org/?q=a\\b", nullptr},  // the parser alone would take it
      {"https://example.org/a\tb", nullptr},     // the parser alone would drop the tab
      {"https://example.org/a\nb", nullptr},
      {"https://example.org/\xC2\x85", nullptr},  // U+0085
      {"  https://example.org/a  ", "https://example.org/a"},
      {"HTTPS://EXAMPLE.ORG/A B", "https://example.org/A%20B"},
      {"https://example.org/a?b c#d e", "https://example.org/a?b%20c#d%20e"},
      {"https://example.org/?q=\"<>`", "https://example.org/?q=%22%3C%3E`"},
      {"https://例子.测试/", "https://xn--fsqu00a.xn--0zwm56d/"},
      {"https://0x7f.1/", "https://127.0.0.1/"},
      {"https://[0:0:0:0:0:0:0:1]:443/", "https://[::1]/"},
      {"http://example.org:8080/a/./b/../c", "http://example.org:8080/a/c"},
  };
  for (const auto& c : cases) {
    const auto address = normalize_web_address(c.text);
    if (c.opened == nullptr) {
      EXPECT_FALSE(address.ok()) << c.text << " -> " << (address ? address.value() : "");
    } else {
      ASSERT_TRUE(address.ok()) << c.text << ": " << address.error();
      EXPECT_EQ(address.value(), c.opened) << c.text;
    }
  }
}

TEST(WebAddress, HostsFollowTheUrlStandard) {
  const Case cases[] = {
      {"EXAMPLE.org", "example.org"},       {"%41.org", "a.org"},        {"Bücher.example", "xn--bcher-kva.example"},
      {"127.1", "127.0.0.1"},               {"0177.0.0.1", "127.0.0.1"}, {"2130706433", "127.0.0.1"},
      {"[::ffff:1.2.3.4]", "[::ffff:102:304]"}, {"[1:0:0:2:0:0:0:1]", "[1:0:0:2::1]"},
      {"1.2.3.256", nullptr},               {"09.1", nullptr},           {"ex ample.org", nullptr},
      {"a^b", nullptr},                     {"[1::2::3]", nullptr},      {"%ff.org", nullptr},
  };
  for (const auto& c : cases) {
    const auto host = parse_special_host(c.text);
    if (c.opened == nullptr) {
      EXPECT_FALSE(host.ok()) << c.text;
    } else {
      ASSERT_TRUE(host.ok()) << c.text << ": " << host.error();
      EXPECT_EQ(host.value(), c.opened) << c.text;
    }
  }
}

}  // namespace
}  // namespace tessary
