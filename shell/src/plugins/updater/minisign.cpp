/*
 * Parses minisign public key and signature files, and checks an update package against them with
 * libsodium. Both parsers base64-decode the whole file and split it into lines. They then decode
 * and length-check each field, copying key id, key and signature bytes into fixed arrays.
 * verify_minisign compares key ids first, then checks the Ed25519 signature over the data or over
 * its BLAKE2b digest. Last, it checks the global signature over the signature plus the trusted
 * comment. The string overload chains parsing and verification.
 */
#include "minisign.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace tessary::updater {
namespace {

constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";

// sodium_init returns 1 when already initialised and -1 on failure, so ">= 0" lets every caller
// call this again safely.
bool ensure_sodium() { return sodium_init() >= 0; }

// Strict standard base64; `ignore` lists characters skipped between groups (line breaks of a file).
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text, const char* ignore) {
  if (!ensure_sodium()) return std::nullopt;
  // Each 4 characters decode to at most 3 bytes, plus 3 bytes of slack; a 56-character key line
  // gets 45 bytes and decodes to 42.
  std::vector<std::uint8_t> out(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // Requiring end to reach the last character rejects trailing text that libsodium would otherwise
  // stop at without an error.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), ignore, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    auto line = text.substr(0, end);
    // Lines ending in CRLF are accepted the same as LF.
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string as_text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace

std::string key_id_text(const MinisignKeyId& id) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string text;
  // Bytes are printed from last to first as two uppercase hex digits each, so a first byte of 0x12
  // becomes the final "12".
  for (auto it = id.rbegin(); it != id.rend(); ++it) {
    text += kHex[*it >> 4];
    text += kHex[*it & 0xF];
  }
  return text;
}

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view encoded_file) {
  const auto malformed = [](const char* why) {
    return fail(std::string("the updater's public key is malformed: ") + why);
  };
  if (encoded_file.empty()) return malformed("no key is configured");
  // The outer encoding may carry whitespace between groups; the inner lines below pass nullptr and
  // allow none.
  const auto file = decode_base64(encoded_file, " \t\r\n");
  if (!file) return malformed("it is not base64");
  const auto text = as_text(*file);
  const auto lines = lines_of(text);
  // After trailing blank lines are dropped, exactly two lines must remain.
  if (lines.size() != 2 || !lines[0].starts_with(kUntrustedPrefix)) {
    return malformed("expected a comment line and a key line");
  }
  const auto key_line = decode_base64(lines[1], nullptr);
  // 42 bytes are a 2-byte algorithm tag, an 8-byte key id and a 32-byte Ed25519 public key.
  if (!key_line || key_line->size() != 2 + 8 + 32) return malformed("the key line is not a 42-byte base64 key");
  if ((*key_line)[0] != 'E' || (*key_line)[1] != 'd') return malformed("the key is not an Ed25519 key");
  MinisignPublicKey key;
  std::copy_n(key_line->begin() + 2, 8, key.key_id.begin());
  std::copy_n(key_line->begin() + 10, 32, key.key.begin());
  return key;
}

Result<MinisignSignature> parse_minisign_signature(std::string_view encoded_file) {
  const auto malformed = [](const char* why) { return fail(std::string("the update signature is malformed: ") + why); };
  const auto file = decode_base64(encoded_file, " \t\r\n");
  if (!file) return malformed("it is not base64");
  const auto text = as_text(*file);
  const auto lines = lines_of(text);
  if (lines.size() != 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix)) {
    return malformed("expected an untrusted comment, a signature, a trusted comment and a global signature");
  }
  const auto signature_line = decode_base64(lines[1], nullptr);
  // 74 bytes are a 2-byte algorithm tag, an 8-byte key id and a 64-byte signature.
  if (!signature_line || signature_line->size() != 2 + 8 + 64) {
    return malformed("the signature line is not a 74-byte base64 signature");
  }
  MinisignSignature signature;
  const std::string_view algorithm(reinterpret_cast<const char*>(signature_line->data()), 2);
  // "ED" marks a signature over a digest of the data; "Ed" marks one over the data itself.
  if (algorithm == "ED") {
    signature.prehashed = true;
  } else if (algorithm != "Ed") {
    return malformed("the signature algorithm is neither Ed nor ED");
  }
  std::copy_n(signature_line->begin() + 2, 8, signature.key_id.begin());
  std::copy_n(signature_line->begin() + 10, 64, signature.signature.begin());
  // The comment is kept byte for byte after its prefix, because the global signature covers
  // exactly these bytes.
  signature.trusted_comment = std::string(lines[2].substr(kTrustedPrefix.size()));
  const auto global = decode_base64(lines[3], nullptr);
  if (!global || global->size() != 64) return malformed("the global signature is not a 64-byte base64 signature");
  std::copy(global->begin(), global->end(), signature.global_signature.begin());
  return signature;
}

Status verify_minisign(const MinisignPublicKey& key, const MinisignSignature& signature,
                       std::span<const std::uint8_t> data) {
  if (!ensure_sodium()) return fail("the signature library could not be initialised");
  // A key id mismatch is rejected before any cryptographic work, and the message shows both ids in
  // hex.
  if (signature.key_id != key.key_id) {
    return fail("the update package was signed with key " + key_id_text(signature.key_id) +
                ", but this program trusts key " + key_id_text(key.key_id));
  }
  bool valid;
  if (signature.prehashed) {
    // The digest is the unkeyed generic hash at its maximum length of 64 bytes, taken over the
    // whole package.
    std::array<std::uint8_t, crypto_generichash_BYTES_MAX> digest{};
    crypto_generichash(digest.data(), digest.size(), data.data(), data.size(), nullptr, 0);
    valid = crypto_sign_verify_detached(signature.signature.data(), digest.data(), digest.size(), key.key.data()) == 0;
  } else {
    valid = crypto_sign_verify_detached(signature.signature.data(), data.data(), data.size(), key.key.data()) == 0;
  }
  if (!valid) return fail("the update package does not match its signature");

  // The trusted comment is bound to this very signature: sign(signature || comment).
  std::vector<std::uint8_t> global_message(signature.signature.begin(), signature.signature.end());
  global_message.insert(global_message.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (crypto_sign_verify_detached(signature.global_signature.data(), global_message.data(), global_message.size(),
                                  key.key.data()) != 0) {
    return fail("the update signature's trusted comment does not verify");
  }
  return {};
}

Status verify_minisign(std::string_view encoded_public_key, std::string_view encoded_signature,
                       std::span<const std::uint8_t> data) {
  auto key = parse_minisign_public_key(encoded_public_key);
  // Parse errors are passed on with their own messages, so the caller sees which file was
  // malformed.
  if (!key) return fail(std::move(key).error());
  auto signature = parse_minisign_signature(encoded_signature);
  if (!signature) return fail(std::move(signature).error());
  return verify_minisign(*key, *signature, data);
}

}  // namespace tessary::updater
