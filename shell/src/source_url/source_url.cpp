#include "source_url.h"

#include "whatwg_url.h"

namespace tessary {
namespace {

// Backslashes, C0 controls, DEL and the C1 controls (U+0080 to U+009F, "C2 80" to "C2 9F" in UTF-8)
// are refused in the text as received: the URL parser would drop or rewrite them silently.
bool has_forbidden_character(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\' || c < 0x20 || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < text.size()) {
      const auto next = static_cast<unsigned char>(text[i + 1]);
      if (next >= 0x80 && next <= 0x9F) return true;
    }
  }
  return false;
}

}  // namespace

Result<std::string> normalize_web_address(std::string_view text) {
  if (has_forbidden_character(text)) return fail("forbidden character");
  auto url = parse_web_url(text);
  if (!url) return fail(url.error());
  if (!url->username.empty() || !url->password.empty()) return fail("credentials in the address");
  return url->serialize();
}

}  // namespace tessary
