#pragma once
// The process's credential store, installed once on first use, and the entry of one credential in it.
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/result.h"
#include "credential_error.h"
#include "platform/credential_store.h"

namespace tessary::credentials {

struct CredentialEntry {
  platform::CredentialStore* store;
  platform::CredentialName name;
};

class CredentialStoreInstallation {
 public:
  using Factory = std::function<Result<std::unique_ptr<platform::CredentialStore>>()>;
  explicit CredentialStoreInstallation(Factory factory) : factory_(std::move(factory)) {}

  // Installs the store on the first call (exactly once; a caller arriving meanwhile waits for it).
  // A failed installation stays failed for the life of the installation, with kNoDefaultStoreText.
  Result<CredentialEntry> credential_store_entry(std::string service, std::string account);

 private:
  Factory factory_;
  std::once_flag once_;
  std::unique_ptr<platform::CredentialStore> store_;
};

// The entry for the compiled-in service and account names; failures carry `operation`.
Result<CredentialEntry, CredentialError> open_credential_entry(CredentialStoreInstallation& installation,
                                                               const std::string& operation);

}  // namespace tessary::credentials
