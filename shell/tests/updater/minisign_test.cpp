/*
 * Checks verify_minisign against signature files built by the signing helpers. Each case pairs a
 * base64 signature file with package bytes and the exact error it must produce, or an empty error
 * for success. The two keys are generated once per process and shared by every test. Malformed
 * inputs are made by replacing one line of a genuine signature file, so only the part under test
 * is wrong. Further tests cover CRLF line endings, the configured public key and its malformed
 * forms, and a secret key file that must read back the same and still sign.
 */
#include "minisign.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/bytes.h"
#include "minisign_writer.h"

namespace tessary::updater {
namespace {

using signing::SignatureOptions;
using signing::SigningKey;
using signing::to_base64;

// The 5000 bytes follow a fixed pattern and wrap modulo 256. For example, i = 9 gives 9 * 31 + 7 =
// 286, which is stored as 30.
const Bytes kPackage = [] {
  Bytes bytes(5000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 31 + 7);
  return bytes;
}();

// The function-local static generates the key on first use. Every case and test then signs and
// verifies with the same pair.
const SigningKey& trusted_key() {
  static const SigningKey key = signing::generate_signing_key();
  return key;
}
// A second key made the same way, different from the trusted one, for the wrong-key cases.
const SigningKey& other_key() {
  static const SigningKey key = signing::generate_signing_key();
  return key;
}

// The configured public key is the base64 of the whole public key file, not of the raw key.
std::string encoded_public_key(const SigningKey& key) { return to_base64(signing::public_key_file(key)); }

// Lines count from 0. The loop moves `start` past `index` newlines, and the replacement stops
// before the next newline, so the line's terminator stays. If that line has no newline after it,
// the replacement runs to the end of the file.
std::string replace_line(std::string file, int index, const std::string& line) {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) start = file.find('\n', start) + 1;
  const auto end = file.find('\n', start);
  return file.replace(start, end - start, line);
}

// Base64 of a signature of kPackage by the trusted key, with line `index` of the file replaced.
std::string signed_with_line(int index, const std::string& line) {
  return to_base64(replace_line(signing::signature_file(trusted_key(), kPackage, {}), index, line));
}

struct SignatureCase {
  const char* name;
  // A function, so the signing runs when the test runs and not when the case table is built.
  std::function<std::string()> encoded_signature;  // base64 of the signature file the manifest carries
  Bytes data;
  std::string expected_error;  // empty: verifies
};

// `prehashed` picks between the two signature algorithms the verifier accepts. The trusted comment
// is fixed, so each call signs the same text.
std::string signed_with(const SigningKey& key, bool prehashed, const Bytes& data = kPackage) {
  SignatureOptions options;
  options.prehashed = prehashed;
  options.trusted_comment = "timestamp:1700000000\tfile:tessary-desktop";
  return to_base64(signing::signature_file(key, data, options));
}

Bytes tampered() {
  Bytes bytes = kPackage;
  // Flips the lowest bit of one byte in the middle, so only the content differs and the length is
  // unchanged.
  bytes[2345] ^= 0x01;
  return bytes;
}

const std::vector<SignatureCase>& signature_cases() {
  static const std::vector<SignatureCase> cases = {
      {"PrehashedVerifies", [] { return signed_with(trusted_key(), true); }, kPackage, ""},
      {"PlainVerifies", [] { return signed_with(trusted_key(), false); }, kPackage, ""},
      {"EmptyPackageVerifies", [] { return signed_with(trusted_key(), true, {}); }, {}, ""},
      {"TamperedByte", [] { return signed_with(trusted_key(), true); }, tampered(),
       "the update package does not match its signature"},
      {"TamperedBytePlain", [] { return signed_with(trusted_key(), false); }, tampered(),
       "the update package does not match its signature"},
      {"CutShort", [] { return signed_with(trusted_key(), true); }, Bytes(kPackage.begin(), kPackage.end() - 1),
       "the update package does not match its signature"},
      {"OtherKeyWithItsOwnId", [] { return signed_with(other_key(), true); }, kPackage,
       "the update package was signed with key " + key_id_text(other_key().key_id) + ", but this program trusts key " +
           key_id_text(trusted_key().key_id)},
      {"OtherKeyClaimingOurId",
       [] {
         // The forged key keeps the other key's secret but claims the trusted key id. The id check
         // then passes, and the signature check itself must reject it, with the mismatch error
         // rather than the key-id error.
         SigningKey forged = other_key();
         forged.key_id = trusted_key().key_id;
         return signed_with(forged, true);
       },
       kPackage, "the update package does not match its signature"},
      {"TrustedCommentChanged",
       [] {
         SignatureOptions options;
         options.trusted_comment = "timestamp:1700000000\tfile:tessary-desktop";
         auto file = signing::signature_file(trusted_key(), kPackage, options);
         // The comment is changed after signing, so the package signature still holds and only the
         // global signature can catch it.
         return to_base64(replace_line(file, 2, "trusted comment: timestamp:1800000000\tfile:tessary-desktop"));
       },
       kPackage, "the update signature's trusted comment does not verify"},
      {"NotBase64", [] { return std::string("not base64 at all!"); }, kPackage,
       "the update signature is malformed: it is not base64"},
      {"Empty", [] { return std::string(); }, kPackage,
       "the update signature is malformed: expected an untrusted comment, a signature, a trusted comment and a "
       "global signature"},
      {"SignatureLineNotBase64", [] { return signed_with_line(1, "RW$$"); }, kPackage,
       "the update signature is malformed: the signature line is not a 74-byte base64 signature"},
      {"SignatureLineShort", [] { return signed_with_line(1, to_base64("ED1234567")); }, kPackage,
       "the update signature is malformed: the signature line is not a 74-byte base64 signature"},
      {"UnknownAlgorithm", [] { return signed_with_line(1, to_base64("XX" + std::string(72, 'a'))); }, kPackage,
       "the update signature is malformed: the signature algorithm is neither Ed nor ED"},
      {"GlobalSignatureMissing",
       [] {
         SignatureOptions options;
         auto file = signing::signature_file(trusted_key(), kPackage, options);
         // The file ends with a newline, so searching back from size - 2 finds the newline that
         // ends the trusted comment line. The substring keeps everything through it and drops the
         // global signature line.
         return to_base64(file.substr(0, file.rfind('\n', file.size() - 2) + 1));
       },
       kPackage,
       "the update signature is malformed: expected an untrusted comment, a signature, a trusted comment and a "
       "global signature"},
      {"NoTrustedCommentPrefix", [] { return signed_with_line(2, "comment: x"); }, kPackage,
       "the update signature is malformed: expected an untrusted comment, a signature, a trusted comment and a "
       "global signature"},
  };
  return cases;
}

class SignatureVerification : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(SignatureVerification, AcceptsOnlyWhatOurKeySigned) {
  const auto& c = GetParam();
  auto verified = verify_minisign(encoded_public_key(trusted_key()), c.encoded_signature(), c.data);
  if (c.expected_error.empty()) {
    // Any error text is printed when a case that should verify does not.
    EXPECT_TRUE(verified.ok()) << verified.error();
  } else {
    // ASSERT stops the test here, so error() is read only when verification failed.
    ASSERT_FALSE(verified.ok());
    EXPECT_EQ(verified.error(), c.expected_error);
  }
}

// The cases' names become the test names, so each must be made only of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SignatureVerification, ::testing::ValuesIn(signature_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SignatureVerification, WindowsLineEndingsInTheFileAreAccepted) {
  SignatureOptions options;
  options.trusted_comment = "timestamp:1";
  auto file = signing::signature_file(trusted_key(), kPackage, options);
  std::string crlf;
  // Every "\n" becomes "\r\n", so verification passes only if the verifier drops the carriage
  // returns.
  for (char c : file) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_TRUE(verify_minisign(encoded_public_key(trusted_key()), to_base64(crlf), kPackage).ok());
}

struct KeyCase {
  const char* name;
  std::string encoded_key;
  const char* expected_error;
};

TEST(PublicKey, ConfiguredFormIsTheBase64OfThePublicKeyFile) {
  auto key = parse_minisign_public_key(encoded_public_key(trusted_key()));
  ASSERT_TRUE(key.ok()) << key.error();
  EXPECT_EQ(key->key_id, trusted_key().key_id);
  EXPECT_EQ(key->key, trusted_key().public_key);
  // 152 base64 characters is 38 groups of 4, which means the public key file is 112 to 114 bytes
  // long.
  EXPECT_EQ(encoded_public_key(trusted_key()).size(), 152u);
}

TEST(PublicKey, MalformedKeysAreRefusedWithTheirReason) {
  const std::string file = signing::public_key_file(trusted_key());
  // Takes the second line without its final newline. It starts after the first newline, and the
  // length leaves out the last character of the file.
  const std::string key_line = file.substr(file.find('\n') + 1, file.size() - file.find('\n') - 2);
  const std::vector<KeyCase> cases = {
      {"empty", "", "the updater's public key is malformed: no key is configured"},
      {"not base64", "%%%", "the updater's public key is malformed: it is not base64"},
      {"key line only", to_base64(key_line + "\n"),
       "the updater's public key is malformed: expected a comment line and a key line"},
      {"short key", to_base64("untrusted comment: k\n" + to_base64("Ed12345678") + "\n"),
       "the updater's public key is malformed: the key line is not a 42-byte base64 key"},
      {"other algorithm", to_base64("untrusted comment: k\n" + to_base64("Xy" + std::string(40, 'k')) + "\n"),
       "the updater's public key is malformed: the key is not an Ed25519 key"},
  };
  for (const auto& c : cases) {
    auto key = parse_minisign_public_key(c.encoded_key);
    ASSERT_FALSE(key.ok()) << c.name;
    EXPECT_EQ(key.error(), c.expected_error) << c.name;
    // A bad key refuses every package, however well signed.
    EXPECT_EQ(verify_minisign(c.encoded_key, signed_with(trusted_key(), true), kPackage).error(), c.expected_error);
  }
}

TEST(SigningTools, SecretKeyFileRoundTripsAndSignsForThePublicKey) {
  const auto file = signing::secret_key_file(trusted_key());
  auto parsed = signing::parse_secret_key_file(file);
  ASSERT_TRUE(parsed.ok()) << parsed.error();
  EXPECT_EQ(parsed->key_id, trusted_key().key_id);
  EXPECT_EQ(parsed->public_key, trusted_key().public_key);
  EXPECT_TRUE(verify_minisign(encoded_public_key(trusted_key()), signed_with(*parsed, true), kPackage).ok());

  std::string corrupted = file;
  // Changes one character near the end to a different base64 character. The parser must notice a
  // change inside the encoded key data.
  corrupted[corrupted.size() - 10] = corrupted[corrupted.size() - 10] == 'A' ? 'B' : 'A';
  EXPECT_FALSE(signing::parse_secret_key_file(corrupted).ok());
}

}  // namespace
}  // namespace tessary::updater
