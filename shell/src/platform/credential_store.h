#pragma once
// One secret per (service, account) in the platform's credential store. Everything above this
// interface (limits, texts, encodings of the token) is common code; an implementation only moves
// bytes and says how a failure happened.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "base/result.h"
#include "platform/secret_bytes.h"

namespace tessary::platform {

struct CredentialName {
  std::string service;
  std::string account;
  // How the credential is named in the store: "<account>.<service>".
  std::string target() const { return account + "." + service; }
};

// How a store keeps a text secret: the Secret Service holds UTF-8, the Windows store UTF-16LE.
enum class SecretEncoding { Utf8, Utf16Le };

struct StoreError {
  enum class Kind {
    Unavailable,  // no store to talk to, or it is locked
    Failed,       // the store answered with any other failure
  };
  Kind kind;
  std::string detail;  // the store's own words, English
};

template <class T>
using StoreResult = Result<T, StoreError>;

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual SecretEncoding encoding() const = 0;
  // nullopt when nothing is stored under that name.
  virtual StoreResult<std::optional<SecretBytes>> read(const CredentialName& name) = 0;
  // Replaces any earlier secret in one step: a failed write leaves the old one in place.
  virtual StoreResult<void> write(const CredentialName& name, std::span<const std::uint8_t> secret) = 0;
  // Nothing stored counts as success.
  virtual StoreResult<void> remove(const CredentialName& name) = 0;
};

// The platform's store (Secret Service on Linux); fails when no client can be created at all.
Result<std::unique_ptr<CredentialStore>> make_platform_credential_store();

}  // namespace tessary::platform
