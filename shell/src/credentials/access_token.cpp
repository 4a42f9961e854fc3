/*
 * Reads, writes and clears the access token in the platform credential store. Each operation first
 * opens the installation's entry and passes on that error unchanged if opening fails. Store
 * failures become a CredentialError carrying the operation's name, and token text is converted to
 * and from the store's own encoding. A missing entry reads as success with an empty optional, not
 * as an error.
 */
#include "access_token.h"

#include "token_text.h"

namespace tessary::credentials {
namespace {

CredentialError from_store(const std::string& operation, const platform::StoreError& error) {
  // Only whether the store was unavailable, plus its detail, shapes the message.
  return {operation, store_error_text(error.kind == platform::StoreError::Kind::Unavailable, error.detail)};
}

}  // namespace

Result<std::optional<platform::SecretBytes>, CredentialError> read_access_token(
    CredentialStoreInstallation& installation) {
  auto entry = open_credential_entry(installation, "read");
  if (!entry) return fail(std::move(entry).error());
  auto secret = entry->store->read(entry->name);
  if (!secret) return fail(from_store("read", secret.error()));
  if (!secret->has_value()) return std::optional<platform::SecretBytes>{};
  auto token = decode_secret(**secret, entry->store->encoding());
  // Stored bytes that do not decode in the store's encoding are reported as text that is not
  // UTF-8.
  if (!token) return fail(CredentialError{"read", kNotUtf8Text});
  return token;
}

Result<void, CredentialError> write_access_token(CredentialStoreInstallation& installation, std::string_view token) {
  // A blank token is refused before the store is opened at all.
  if (is_blank_token(token)) return fail(CredentialError{"write", kEmptyTokenText});
  auto entry = open_credential_entry(installation, "write");
  if (!entry) return fail(std::move(entry).error());
  // The limit is the Windows store's, counted in UTF-16 whatever this platform keeps, so a token
  // stored on one platform is accepted on every other.
  const auto units = utf16_length(token);
  if (!units) return fail(CredentialError{"write", kNotUtf8Text});
  if (*units > kMaxTokenUtf16Units) return fail(CredentialError{"write", kTooLongText});
  auto secret = encode_secret(token, entry->store->encoding());
  if (!secret) return fail(CredentialError{"write", kNotUtf8Text});
  auto written = entry->store->write(entry->name, *secret);
  if (!written) return fail(from_store("write", written.error()));
  return {};
}

Result<void, CredentialError> clear_access_token(CredentialStoreInstallation& installation) {
  auto entry = open_credential_entry(installation, "clear");
  if (!entry) return fail(std::move(entry).error());
  auto removed = entry->store->remove(entry->name);
  if (!removed) return fail(from_store("clear", removed.error()));
  return {};
}

}  // namespace tessary::credentials
