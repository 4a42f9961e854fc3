#pragma once
// The blocking bodies of the credential commands: each runs on a blocking thread.
#include <optional>
#include <string>
#include <string_view>

#include "credential_entry.h"
#include "credential_error.h"
#include "platform/secret_bytes.h"

namespace tessary::credentials {

// A token of at most 1,280 UTF-16 code units (2,560 bytes as UTF-16LE) fits every platform store.
inline constexpr std::size_t kMaxTokenUtf16Units = 1280;

// The stored token as UTF-8, untrimmed; nullopt when none is stored.
Result<std::optional<platform::SecretBytes>, CredentialError> read_access_token(
    CredentialStoreInstallation& installation);

// Stores `token` (valid UTF-8) untrimmed, replacing any earlier one; a blank token is refused
// without touching the store, and a failed write leaves the earlier token in place.
Result<void, CredentialError> write_access_token(CredentialStoreInstallation& installation, std::string_view token);

// Removes the token; nothing stored counts as success.
Result<void, CredentialError> clear_access_token(CredentialStoreInstallation& installation);

}  // namespace tessary::credentials
