#pragma once
// Producing minisign keys and signatures (release tooling and tests; the program only verifies).
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/result.h"

namespace tessary::signing {

struct SigningKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> public_key{};
  std::array<std::uint8_t, 64> secret_key{};
};

SigningKey generate_signing_key();

// The two-line public key file, and base64 of it (the form the program is configured with).
std::string public_key_file(const SigningKey& key);
// The secret key file, unencrypted (no key-derivation function); keep it out of any repository.
std::string secret_key_file(const SigningKey& key);
Result<SigningKey> parse_secret_key_file(std::string_view text);

struct SignatureOptions {
  bool prehashed = true;  // "ED": sign the BLAKE2b-512 hash of the data
  std::string trusted_comment;
  std::string untrusted_comment = "signature from tessary update signing key";
};
// The four-line signature file.
std::string signature_file(const SigningKey& key, std::span<const std::uint8_t> data, const SignatureOptions& options);

std::string to_base64(std::string_view bytes);

}  // namespace tessary::signing
