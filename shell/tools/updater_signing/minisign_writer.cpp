/*
 * Produces and reads minisign text formats with libsodium: Ed25519 key pairs, a public key file,
 * an unencrypted secret key file guarded by a BLAKE2b-256 checksum, and detached signature files.
 * Each file is a comment line followed by base64 of a binary blob that starts with a two-letter
 * algorithm tag and the random 8-byte key id. The secret key file carries no public key, so
 * parsing derives it from the secret key.
 */
#include "minisign_writer.h"

#include "minisign.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace tessary::signing {
namespace {

void ensure_sodium() {
  // sodium_init returns 1 when already initialised, so only a negative result is an error and
  // repeated calls are harmless.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
}

std::string encode(std::span<const std::uint8_t> bytes) {
  ensure_sodium();
  // ENCODED_LEN counts the terminating NUL, so the string is one byte too long until trimmed; e.g.
  // the 42-byte public key blob ("Ed", id, key) gives 56 characters.
  std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), bytes.data(), bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

// BLAKE2b-256 over the algorithm tag, key id and 64-byte secret key; stored at the end of the
// secret key blob and compared when parsing.
std::array<std::uint8_t, 32> checksum(const SigningKey& key) {
  std::vector<std::uint8_t> input{'E', 'd'};
  input.insert(input.end(), key.key_id.begin(), key.key_id.end());
  input.insert(input.end(), key.secret_key.begin(), key.secret_key.end());
  std::array<std::uint8_t, 32> out{};
  crypto_generichash(out.data(), out.size(), input.data(), input.size(), nullptr, 0);
  return out;
}

void append(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> bytes) {
  out.insert(out.end(), bytes.begin(), bytes.end());
}

}  // namespace

std::string to_base64(std::string_view bytes) {
  return encode({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
}

SigningKey generate_signing_key() {
  ensure_sodium();
  SigningKey key;
  crypto_sign_keypair(key.public_key.data(), key.secret_key.data());
  randombytes_buf(key.key_id.data(), key.key_id.size());
  return key;
}

std::string public_key_file(const SigningKey& key) {
  std::vector<std::uint8_t> line{'E', 'd'};
  append(line, key.key_id);
  append(line, key.public_key);
  return "untrusted comment: minisign public key " + updater::key_id_text(key.key_id) + "\n" + encode(line) + "\n";
}

std::string secret_key_file(const SigningKey& key) {
  // algorithm, no key derivation, BLAKE2b checksum, then salt, ops and memory limits left zero.
  std::vector<std::uint8_t> blob{'E', 'd', 0, 0, 'B', '2'};
  // Zeroed 32-byte salt and two 8-byte limits, bringing the header to 54 bytes before the key id.
  blob.resize(blob.size() + 32 + 8 + 8, 0);
  append(blob, key.key_id);
  append(blob, key.secret_key);
  append(blob, checksum(key));
  const auto text = "untrusted comment: minisign secret key " + updater::key_id_text(key.key_id) + " (unencrypted)\n" +
                    encode(blob) + "\n";
  sodium_memzero(blob.data(), blob.size());
  return text;
}

Result<SigningKey> parse_secret_key_file(std::string_view text) {
  ensure_sodium();
  const auto newline = text.find('\n');
  if (newline == std::string_view::npos || !text.starts_with("untrusted comment: ")) {
    return fail("not a minisign secret key file");
  }
  auto line = text.substr(newline + 1);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  std::vector<std::uint8_t> blob(line.size());
  std::size_t length = 0;
  if (sodium_base642bin(blob.data(), blob.size(), line.data(), line.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return fail("the secret key line is not base64");
  }
  constexpr std::size_t kHeader = 2 + 2 + 2 + 32 + 8 + 8;
  // 54 header bytes plus key id (8), secret key (64) and checksum (32): exactly 158 decoded bytes.
  if (length != kHeader + 8 + 64 + 32) return fail("the secret key has the wrong length");
  if (blob[0] != 'E' || blob[1] != 'd' || blob[4] != 'B' || blob[5] != '2') return fail("unknown key algorithms");
  // Bytes 2-3 name the key-derivation algorithm; anything but zero means the key is encrypted.
  if (blob[2] != 0 || blob[3] != 0) return fail("the secret key is encrypted; only unencrypted keys are supported");
  SigningKey key;
  std::copy_n(blob.begin() + kHeader, 8, key.key_id.begin());
  std::copy_n(blob.begin() + kHeader + 8, 64, key.secret_key.begin());
  std::array<std::uint8_t, 32> stored{};
  std::copy_n(blob.begin() + kHeader + 8 + 64, 32, stored.begin());
  sodium_memzero(blob.data(), blob.size());
  if (stored != checksum(key)) return fail("the secret key's checksum does not match");
  // libsodium's Ed25519 secret key ends with the public key, so it can be recovered here.
  crypto_sign_ed25519_sk_to_pk(key.public_key.data(), key.secret_key.data());
  return key;
}

std::string signature_file(const SigningKey& key, std::span<const std::uint8_t> data, const SignatureOptions& options) {
  ensure_sodium();
  std::array<std::uint8_t, 64> signature{};
  // Prehashed mode signs the 64-byte BLAKE2b-512 digest under tag "ED"; otherwise the raw data is
  // signed under "Ed".
  if (options.prehashed) {
    std::array<std::uint8_t, 64> digest{};
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    crypto_sign_detached(signature.data(), nullptr, digest.data(), digest.size(), key.secret_key.data());
  } else {
    crypto_sign_detached(signature.data(), nullptr, data.data(), data.size(), key.secret_key.data());
  }
  std::vector<std::uint8_t> line{'E', options.prehashed ? std::uint8_t{'D'} : std::uint8_t{'d'}};
  append(line, key.key_id);
  append(line, signature);

  // The global signature covers the data signature followed by the trusted comment, so that
  // comment cannot change without the secret key; the untrusted comment is covered by nothing.
  std::vector<std::uint8_t> global_message(signature.begin(), signature.end());
  global_message.insert(global_message.end(), options.trusted_comment.begin(), options.trusted_comment.end());
  std::array<std::uint8_t, 64> global{};
  crypto_sign_detached(global.data(), nullptr, global_message.data(), global_message.size(), key.secret_key.data());

  return "untrusted comment: " + options.untrusted_comment + "\n" + encode(line) +
         "\ntrusted comment: " + options.trusted_comment + "\n" + encode(global) + "\n";
}

}  // namespace tessary::signing
