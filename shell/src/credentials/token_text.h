#pragma once
// The access token as text: the blank rule, its length in UTF-16 code units (the store limit is
// counted in those), and the byte forms a store keeps it in.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/credential_store.h"

namespace tessary::credentials {

// True when the token has no character outside Unicode's White_Space set (also when it is empty).
// `token` is valid UTF-8 (it comes from a JSON string).
bool is_blank_token(std::string_view token);

// Length of the UTF-8 text in UTF-16 code units; nullopt for text that is not valid UTF-8.
std::optional<std::size_t> utf16_length(std::string_view utf8);

// The token's bytes as `encoding` keeps them; nullopt for text that is not valid UTF-8.
std::optional<platform::SecretBytes> encode_secret(std::string_view utf8, platform::SecretEncoding encoding);

// The token back from a stored secret; nullopt when the bytes are not a valid text in `encoding`
// (an odd number of bytes, an unpaired surrogate, a broken UTF-8 sequence). Embedded NULs are kept.
std::optional<platform::SecretBytes> decode_secret(const platform::SecretBytes& secret,
                                                   platform::SecretEncoding encoding);

}  // namespace tessary::credentials
