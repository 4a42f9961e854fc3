/*
 * Parses absolute http and https URLs into WebUrl parts and serialises them back, applying the
 * WHATWG special-scheme rules for hosts, IPv4, IPv6, dot segments and percent-encoding.
 * parse_web_url trims the text, reads the scheme and splits the authority into userinfo, host and
 * port. It then normalises the path and percent-encodes the query and fragment. Hosts go through
 * parse_special_host: bracketed text goes to the IPv6 parser; other hosts are percent-decoded,
 * converted to ASCII with libidn2, checked for forbidden bytes, and parsed as IPv4 when the last
 * label is numeric. Each failure returns a Result carrying a short reason.
 */
#include "whatwg_url.h"

#include <idn2.h>

#include <algorithm>
#include <array>
#include <memory>

#include "base/owned.h"

namespace tessary {
namespace {

// Marks reading past the end. It is negative, so it never equals a byte widened from unsigned
// char.
constexpr int kEnd = -1;

bool is_ascii_alpha(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(int c) { return c >= '0' && c <= '9'; }
bool is_ascii_hex(int c) { return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
// Expects a hex digit. OR with 0x20 lowers letters, e.g. 'B' (0x42) becomes 'b', giving 11.
int hex_value(int c) { return is_ascii_digit(c) ? c - '0' : (c | 0x20) - 'a' + 10; }
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// The percent-encode sets, as predicates on one byte of UTF-8 (every byte of a non-ASCII code point
// is above 0x7E and so always encoded).
bool in_c0_control_set(unsigned char c) { return c < 0x20 || c > 0x7E; }
// The sets nest: query holds C0, path and the special query extend query, and userinfo extends
// path.
bool in_fragment_set(unsigned char c) {
  return in_c0_control_set(c) || c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
}
bool in_query_set(unsigned char c) {
  return in_c0_control_set(c) || c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
}
bool in_special_query_set(unsigned char c) { return in_query_set(c) || c == '\''; }
bool in_path_set(unsigned char c) { return in_query_set(c) || c == '?' || c == '`' || c == '{' || c == '}'; }
bool in_userinfo_set(unsigned char c) {
  // The range '[' to '^' covers '[', '\', ']' and '^'.
  return in_path_set(c) || c == '/' || c == ':' || c == ';' || c == '=' || c == '@' || (c >= '[' && c <= '^') ||
         c == '|';
}

template <class Set>
void percent_encode_into(std::string& out, std::string_view text, Set in_set) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (unsigned char c : text) {
    if (in_set(c)) {
      out += '%';
      // Upper-case hex, e.g. a space becomes %20 and byte 0xC3 becomes %C3.
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
}

template <class Set>
std::string percent_encode(std::string_view text, Set in_set) {
  std::string out;
  percent_encode_into(out, text, in_set);
  return out;
}

// A '%' not followed by two hex digits is copied as is, e.g. "%zz" or a trailing "%4".
std::string percent_decode(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && is_ascii_hex(text[i + 1]) && is_ascii_hex(text[i + 2])) {
      out += static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Rejects stray continuation bytes, truncated sequences and overlong forms, e.g. C0 80 decodes to
// 0, which is below min 0x80. It also rejects surrogates and values above 0x10FFFF.
bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t min = 0, value = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      length = 2, min = 0x80, value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3, min = 0x800, value = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4, min = 0x10000, value = c & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = (value << 6) | (next & 0x3F);
    }
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// Always yields at least one part, keeping empty ones: n dots give n+1 parts, e.g. "a..b." gives
// a, "", b, "".
std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const auto dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

// One IPv4 number: decimal, octal after a leading "0", hexadecimal after "0x". Large values are
// capped; callers only compare them against limits far below the cap.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int radix = 10;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    radix = 16;
  } else if (text.size() >= 2 && text[0] == '0') {
    text.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (char c : text) {
    int digit = -1;
    if (radix == 16 && is_ascii_hex(c)) digit = hex_value(c);
    if (radix == 10 && is_ascii_digit(c)) digit = c - '0';
    if (radix == 8 && c >= '0' && c <= '7') digit = c - '0';
    if (digit < 0) return std::nullopt;
    // The cap keeps value * radix from overflowing on long inputs. 2^40 exceeds every limit
    // parse_ipv4 checks (at most 2^32).
    value = std::min<std::uint64_t>(value * radix + digit, std::uint64_t{1} << 40);
  }
  return value;
}

// A trailing dot is ignored unless it is the whole host. The last label counts when it is all
// decimal digits or parses as an IPv4 number, e.g. "example.0x1f" is sent to parse_ipv4 and fails
// there.
bool ends_in_a_number(std::string_view host) {
  auto parts = split_dots(host);
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const auto last = parts.back();
  // Checked first so that "09", which is invalid octal, still routes the host to parse_ipv4, where
  // it is rejected.
  if (!last.empty() && std::all_of(last.begin(), last.end(), is_ascii_digit)) return true;
  return parse_ipv4_number(last).has_value();
}

Result<std::string> parse_ipv4(std::string_view host) {
  auto parts = split_dots(host);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return fail("too many IPv4 parts");
  std::vector<std::uint64_t> numbers;
  for (auto part : parts) {
    auto number = parse_ipv4_number(part);
    if (!number) return fail("invalid IPv4 number");
    numbers.push_back(*number);
  }
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) {
    if (numbers[i] > 255) return fail("IPv4 part out of range");
  }
  // The last number fills all remaining bytes, so with n parts it must be below 2^(8*(5-n)). For
  // example, "1.2.3" allows up to 65535 and "1" allows any 32-bit value.
  if (numbers.back() >= (std::uint64_t{1} << (8 * (5 - numbers.size())))) return fail("IPv4 address out of range");
  std::uint64_t address = numbers.back();
  // Earlier parts take the top bytes in order, e.g. "127.1" gives (127 << 24) + 1, written
  // 127.0.0.1.
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));
  return std::to_string((address >> 24) & 0xFF) + "." + std::to_string((address >> 16) & 0xFF) + "." +
         std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

Result<std::string> parse_ipv6(std::string_view input) {
  std::array<std::uint16_t, 8> address{};
  int piece = 0;
  int compress = -1;
  std::size_t p = 0;
  auto at = [&](std::size_t i) -> int { return i < input.size() ? static_cast<unsigned char>(input[i]) : kEnd; };
  // A leading colon must be part of "::". compress records the piece index where the zero run is
  // inserted later.
  if (at(p) == ':') {
    if (at(p + 1) != ':') return fail("invalid IPv6 address");
    p += 2;
    compress = ++piece;
  }
  while (at(p) != kEnd) {
    if (piece == 8) return fail("invalid IPv6 address");
    // A colon at the top of the loop follows one already consumed, so it is a second "::" unless
    // compress is still unset.
    if (at(p) == ':') {
      if (compress != -1) return fail("invalid IPv6 address");
      ++p;
      compress = ++piece;
      continue;
    }
    unsigned value = 0;
    int length = 0;
    // At most four hex digits per piece; a fifth digit stops the loop and then fails as an
    // unexpected character.
    while (length < 4 && is_ascii_hex(at(p))) {
      value = value * 16 + hex_value(at(p));
      ++p;
      ++length;
    }
    // An embedded IPv4 tail: the hex digits just read are reread as decimal, and two pieces must
    // still be free.
    if (at(p) == '.') {
      if (length == 0) return fail("invalid IPv6 address");
      p -= length;
      if (piece > 6) return fail("invalid IPv6 address");
      int numbers_seen = 0;
      while (at(p) != kEnd) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (at(p) == '.' && numbers_seen < 4) {
            ++p;
          } else {
            return fail("invalid IPv4 part in IPv6 address");
          }
        }
        if (!is_ascii_digit(at(p))) return fail("invalid IPv4 part in IPv6 address");
        while (is_ascii_digit(at(p))) {
          const int number = at(p) - '0';
          if (ipv4_piece == -1) {
            ipv4_piece = number;
          } else if (ipv4_piece == 0) {
            return fail("invalid IPv4 part in IPv6 address");
          } else {
            ipv4_piece = ipv4_piece * 10 + number;
          }
          if (ipv4_piece > 255) return fail("invalid IPv4 part in IPv6 address");
          ++p;
        }
        address[piece] = static_cast<std::uint16_t>(address[piece] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece;
      }
      if (numbers_seen != 4) return fail("invalid IPv4 part in IPv6 address");
      break;
    } else if (at(p) == ':') {
      ++p;
      // A single trailing colon is refused.
      if (at(p) == kEnd) return fail("invalid IPv6 address");
    } else if (at(p) != kEnd) {
      return fail("invalid IPv6 address");
    }
    address[piece++] = static_cast<std::uint16_t>(value);
  }
  // Moves the pieces after compress to the end and leaves zeros between. For "1::2": [1,2,0,…]
  // with compress 1 becomes [1,0,0,0,0,0,0,2].
  if (compress != -1) {
    int swaps = piece - compress;
    piece = 7;
    while (piece != 0 && swaps > 0) {
      std::swap(address[piece], address[compress + swaps - 1]);
      --piece;
      --swaps;
    }
  } else if (piece != 8) {
    return fail("invalid IPv6 address");
  }

  // The first longest run of two or more zero pieces is written "::".
  int best = -1, best_length = 1;
  for (int i = 0; i < 8;) {
    int j = i;
    while (j < 8 && address[j] == 0) ++j;
    if (j - i > best_length) best = i, best_length = j - i;
    i = j == i ? i + 1 : j;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "[";
  for (int i = 0; i < 8; ++i) {
    if (i == best) {
      // A run in the middle needs only one ':' because the previous piece already wrote its
      // separator. A run at the start needs two, e.g. "[::1]" and "[1::]".
      out += i == 0 ? "::" : ":";
      i += best_length - 1;
      continue;
    }
    std::string hex;
    // Hex without leading zeros, e.g. 0x0db8 gives "db8" and 0 gives "0".
    for (unsigned v = address[i];; v >>= 4) {
      hex.insert(hex.begin(), kHex[v & 0xF]);
      if (v < 16) break;
    }
    out += hex;
    if (i != 7) out += ':';
  }
  return out + "]";
}

bool is_forbidden_domain_byte(unsigned char c) {
  switch (c) {
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
    case '%':
    case ' ':
    case 0x7F: return true;
    default: return c < 0x20;
  }
}

// Pure-ASCII domains with no label starting "xn--" in any case are only lowercased. All others,
// including ones already in punycode, go through libidn2 with nontransitional processing and NFC
// input.
Result<std::string> domain_to_ascii(const std::string& domain) {
  const bool ascii =
      std::all_of(domain.begin(), domain.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  bool punycode = false;
  for (auto label : split_dots(domain)) {
    if (label.size() >= 4 && ascii_lower(label[0]) == 'x' && ascii_lower(label[1]) == 'n' && label[2] == '-' &&
        label[3] == '-') {
      punycode = true;
    }
  }
  if (ascii && !punycode) {
    std::string lower = domain;
    std::transform(lower.begin(), lower.end(), lower.begin(), ascii_lower);
    return lower;
  }
  char* raw = nullptr;
  if (idn2_to_ascii_8z(domain.c_str(), &raw, IDN2_NONTRANSITIONAL | IDN2_NFC_INPUT) != IDN2_OK) {
    return fail("invalid international domain name");
  }
  // Owned releases libidn2's buffer with idn2_free once the string has been copied.
  const Owned<char, idn2_free> owned(raw);
  return std::string(raw);
}

}  // namespace

Result<std::string> parse_special_host(std::string_view input) {
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') return fail("invalid IPv6 address");
    return parse_ipv6(input.substr(1, input.size() - 2));
  }
  // Decoded before conversion, so "ex%41mple.com" becomes "exAmple.com" and then "example.com".
  const auto domain = percent_decode(input);
  if (!is_valid_utf8(domain)) return fail("invalid host");
  auto ascii = domain_to_ascii(domain);
  if (!ascii) return ascii;
  if (ascii->empty()) return fail("empty host");
  for (unsigned char c : *ascii) {
    if (is_forbidden_domain_byte(c)) return fail("forbidden character in host");
  }
  if (ends_in_a_number(*ascii)) return parse_ipv4(*ascii);
  return ascii;
}

Result<WebUrl> parse_web_url(std::string_view raw) {
  while (!raw.empty() && static_cast<unsigned char>(raw.front()) <= 0x20) raw.remove_prefix(1);
  while (!raw.empty() && static_cast<unsigned char>(raw.back()) <= 0x20) raw.remove_suffix(1);
  std::string in;
  in.reserve(raw.size());
  for (char c : raw) {
    if (c != '\t' && c != '\n' && c != '\r') in += c;
  }
  if (!is_valid_utf8(in)) return fail("invalid UTF-8");

  WebUrl url;
  std::size_t p = 0;
  if (in.empty() || !is_ascii_alpha(in[0])) return fail("not an absolute URL");
  while (p < in.size() &&
         (is_ascii_alpha(in[p]) || is_ascii_digit(in[p]) || in[p] == '+' || in[p] == '-' || in[p] == '.')) {
    url.scheme += ascii_lower(in[p++]);
  }
  if (p == in.size() || in[p] != ':') return fail("not an absolute URL");
  ++p;
  // The scheme must start with a letter and is lowercased; only http and https go further.
  if (url.scheme != "http" && url.scheme != "https") return fail("not a web address");

  // Special schemes take any run of slashes and backslashes before the authority.
  while (p < in.size() && (in[p] == '/' || in[p] == '\\')) ++p;
  // The authority ends at the first '/', '\', '?' or '#'.
  auto end = in.find_first_of("/\\?#", p);
  if (end == std::string::npos) end = in.size();
  std::string_view authority(in.data() + p, end - p);

  // The last '@' separates userinfo from the host, e.g. "a@b@host" gives username "a%40b". The
  // first colon splits off the password.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    const auto info = authority.substr(0, at);
    const auto colon = info.find(':');
    url.username = percent_encode(info.substr(0, colon), in_userinfo_set);
    if (colon != std::string_view::npos) url.password = percent_encode(info.substr(colon + 1), in_userinfo_set);
    authority.remove_prefix(at + 1);
  }

  std::size_t colon = std::string_view::npos;
  bool inside_brackets = false;
  // A colon inside brackets belongs to an IPv6 host, not the port.
  for (std::size_t i = 0; i < authority.size(); ++i) {
    if (authority[i] == '[') inside_brackets = true;
    if (authority[i] == ']') inside_brackets = false;
    if (authority[i] == ':' && !inside_brackets) {
      colon = i;
      break;
    }
  }
  const auto host_text = authority.substr(0, colon);
  if (host_text.empty()) return fail("no host");
  auto host = parse_special_host(host_text);
  if (!host) return fail(host.error());
  url.host = std::move(host).value();
  if (colon != std::string_view::npos) {
    const auto port_text = authority.substr(colon + 1);
    std::uint32_t port = 0;
    // An empty port ("host:") means no port. The range check runs at each digit, so the sum cannot
    // overflow.
    for (char c : port_text) {
      if (!is_ascii_digit(c)) return fail("invalid port");
      port = port * 10 + (c - '0');
      if (port > 65535) return fail("port out of range");
    }
    const std::uint32_t default_port = url.scheme == "https" ? 443 : 80;
    if (!port_text.empty() && port != default_port) url.port = static_cast<std::uint16_t>(port);
  }

  p = end;
  // Skips the single slash between the authority and the first path segment.
  if (p < in.size() && (in[p] == '/' || in[p] == '\\')) ++p;
  std::string buffer;
  auto is_single_dot = [](const std::string& s) { return s == "." || s == "%2e" || s == "%2E"; };
  auto is_double_dot = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), ascii_lower);
    return s == ".." || s == ".%2e" || s == "%2e." || s == "%2e%2e";
  };
  while (true) {
    const int c = p < in.size() ? static_cast<unsigned char>(in[p]) : kEnd;
    if (c == kEnd || c == '/' || c == '\\' || c == '?' || c == '#') {
      const bool slash = c == '/' || c == '\\';
      // ".." removes the last segment. At the end of the path it also adds an empty segment, so
      // "/a/b/.." becomes [a, ""] and serialises as "/a/". A URL with no path gets [""], i.e. "/".
      if (is_double_dot(buffer)) {
        if (!url.path.empty()) url.path.pop_back();
        if (!slash) url.path.emplace_back();
      } else if (is_single_dot(buffer)) {
        if (!slash) url.path.emplace_back();
      } else {
        url.path.push_back(buffer);
      }
      buffer.clear();
      if (!slash) break;
    } else {
      // Each byte is encoded on its own with the path set. '%' is not in that set, so existing
      // escapes stay as typed.
      percent_encode_into(buffer, std::string_view(in.data() + p, 1), in_path_set);
    }
    ++p;
  }
  if (p < in.size() && in[p] == '?') {
    auto hash = in.find('#', p + 1);
    if (hash == std::string::npos) hash = in.size();
    // The special query set also encodes '\''. The fragment takes the rest of the input after '#'.
    url.query = percent_encode(std::string_view(in.data() + p + 1, hash - p - 1), in_special_query_set);
    p = hash;
  }
  if (p < in.size() && in[p] == '#') {
    url.fragment = percent_encode(std::string_view(in.data() + p + 1, in.size() - p - 1), in_fragment_set);
  }
  return url;
}

// Each path segment gets a leading '/', so [""] gives a trailing slash. The host is already in its
// final form, including brackets for IPv6.
std::string WebUrl::serialize() const {
  std::string out = scheme + "://";
  if (!username.empty() || !password.empty()) {
    out += username;
    if (!password.empty()) out += ":" + password;
    out += '@';
  }
  out += host;
  if (port) out += ":" + std::to_string(*port);
  for (const auto& segment : path) out += "/" + segment;
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

}  // namespace tessary
