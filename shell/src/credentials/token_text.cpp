/*
 * Converts the access token between UTF-8 text and the byte forms a store keeps, and measures its
 * length. Every public function walks UTF-8 with next_code_point. Its loops have no increment, so
 * that call advances the index, and its nullopt for a broken sequence is passed on as nullopt.
 * encode_secret re-emits each code point through append_utf8 or append_utf16le. decode_secret
 * either validates UTF-8 bytes as they are or reassembles UTF-16LE units, surrogate pairs
 * included, into UTF-8.
 */
#include "token_text.h"

#include <cstdint>

#include "base/utf8.h"
#include "base/white_space.h"

namespace tessary::credentials {
namespace {

// Width follows the code point: below 0x80 one byte, below 0x800 two, below 0x10000 three,
// otherwise four. Example: U+20AC becomes 0xE2 0x82 0xAC.
void append_utf8(platform::SecretBytes& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<std::uint8_t>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<std::uint8_t>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<std::uint8_t>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<std::uint8_t>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<std::uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<std::uint8_t>(0x80 | (cp & 0x3F)));
  }
}

// Each unit is written low byte first. Example: U+1F600 minus 0x10000 is 0xF600, which gives units
// 0xD83D and 0xDE00, written as the bytes 3D D8 00 DE.
void append_utf16le(platform::SecretBytes& out, char32_t cp) {
  const auto unit = [&out](char32_t u) {
    out.push_back(static_cast<std::uint8_t>(u & 0xFF));
    out.push_back(static_cast<std::uint8_t>(u >> 8));
  };
  if (cp < 0x10000) {
    unit(cp);
  } else {
    cp -= 0x10000;
    unit(0xD800 | (cp >> 10));
    unit(0xDC00 | (cp & 0x3FF));
  }
}

std::string_view as_text(const platform::SecretBytes& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

// An empty token skips the loop and counts as blank. A broken sequence answers false, not blank.
bool is_blank_token(std::string_view token) {
  for (std::size_t i = 0; i < token.size();) {
    const auto cp = next_code_point(token, i);
    if (!cp || !is_white_space(*cp)) return false;
  }
  return true;
}

std::optional<std::size_t> utf16_length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto cp = next_code_point(utf8, i);
    if (!cp) return std::nullopt;
    // Code points from U+10000 need a surrogate pair. Example: "a" followed by U+1F600 is 5 UTF-8
    // bytes and 3 units.
    units += *cp >= 0x10000 ? 2 : 1;
  }
  return units;
}

std::optional<platform::SecretBytes> encode_secret(std::string_view utf8, platform::SecretEncoding encoding) {
  platform::SecretBytes out;
  // A capacity hint only. UTF-16LE never needs more than two bytes per input byte, and UTF-8
  // output matches the input size.
  out.reserve(encoding == platform::SecretEncoding::Utf16Le ? utf8.size() * 2 : utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto cp = next_code_point(utf8, i);
    if (!cp) return std::nullopt;
    if (encoding == platform::SecretEncoding::Utf16Le) {
      append_utf16le(out, *cp);
    } else {
      append_utf8(out, *cp);
    }
  }
  return out;
}

std::optional<platform::SecretBytes> decode_secret(const platform::SecretBytes& secret,
                                                   platform::SecretEncoding encoding) {
  if (encoding == platform::SecretEncoding::Utf8) {
    // Stored UTF-8 is returned unchanged once it validates; utf16_length serves only as the
    // validity check here.
    if (!utf16_length(as_text(secret))) return std::nullopt;
    return secret;
  }
  if (secret.size() % 2 != 0) return std::nullopt;
  platform::SecretBytes out;
  // Each 2-byte unit yields at most 3 UTF-8 bytes, and a 4-byte pair yields 4, so this capacity is
  // enough.
  out.reserve(secret.size() / 2 * 3);
  const auto unit = [&secret](std::size_t k) -> char32_t { return secret[k] | (secret[k + 1] << 8); };
  for (std::size_t k = 0; k < secret.size(); k += 2) {
    char32_t cp = unit(k);
    // A low surrogate with no high surrogate before it is refused.
    if (cp >= 0xDC00 && cp <= 0xDFFF) return std::nullopt;
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      // A high surrogate as the last unit has no partner to combine with.
      if (k + 2 >= secret.size()) return std::nullopt;
      const char32_t low = unit(k + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      // Example: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step over
      // k stops the low unit from being read again.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
      k += 2;
    }
    append_utf8(out, cp);
  }
  return out;
}

}  // namespace tessary::credentials
