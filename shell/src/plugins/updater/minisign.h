#pragma once
// Verification of minisign signatures (Ed25519, over the file itself or over its BLAKE2b-512 hash)
// with a trusted comment bound to the signature by a second, global signature.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tessary::updater {

using MinisignKeyId = std::array<std::uint8_t, 8>;

struct MinisignPublicKey {
  MinisignKeyId key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = false;  // "ED": the signed message is the BLAKE2b-512 hash of the file
  MinisignKeyId key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;  // the text after "trusted comment: "
  std::array<std::uint8_t, 64> global_signature{};
};

// The key as configured: base64 of the two-line public key file (comment line, key line).
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view encoded_file);
// A signature as a manifest carries it: base64 of the four-line signature file.
Result<MinisignSignature> parse_minisign_signature(std::string_view encoded_file);

// How the key id is shown: the 64-bit little-endian number in upper-case hexadecimal.
std::string key_id_text(const MinisignKeyId& id);

Status verify_minisign(const MinisignPublicKey& key, const MinisignSignature& signature,
                       std::span<const std::uint8_t> data);

// Parses both and verifies; every failure is a text fit to show the user.
Status verify_minisign(std::string_view encoded_public_key, std::string_view encoded_signature,
                       std::span<const std::uint8_t> data);

}  // namespace tessary::updater
