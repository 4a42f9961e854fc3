#pragma once
// Reading what a page message carries: its argument text, a base64 byte body and that body's headers.
// Plain functions without GTK, so they can be tested and fuzzed on their own.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/json.h"
#include "base/result.h"

namespace tessary::framework {

// Far deeper than any command's arguments go, far shallower than what would strain the stack of
// code that walks a value recursively.
inline constexpr std::size_t kMaxArgumentDepth = 64;

// The arguments of one command: strict JSON (finite numbers, well-formed strings) nested at most
// kMaxArgumentDepth levels; anything else is refused with a text the page can show.
Result<Json> parse_arguments(std::string_view text);

// Standard base64 with padding, as the bridge script writes it; any other text is refused.
Result<Bytes> decode_base64_body(std::string_view text);

// The headers of a byte body: a JSON object of string values (others are ignored).
Result<std::map<std::string, std::string>> parse_body_headers(std::string_view text);

}  // namespace tessary::framework
