/*
 * Creates the process's credential store lazily and opens the one credential entry the commands
 * use. credential_store_entry runs the factory under a once_flag, keeps the store on success, and
 * then returns entries that point into it. open_credential_entry supplies the configured service
 * and account names and tags any failure with the command's operation.
 */
#include "credential_entry.h"

#include "app_config.h"

namespace tessary::credentials {

Result<CredentialEntry> CredentialStoreInstallation::credential_store_entry(std::string service, std::string account) {
  std::call_once(once_, [this] {
    auto created = factory_();
    if (created) store_ = std::move(created).value();
    // The reason of a failed installation is not kept: every later entry reports the same text.
  });
  // After a failed factory call store_ stays null, so every later call fails with this text.
  if (!store_) return fail(kNoDefaultStoreText);
  // The entry holds a raw pointer owned by store_, so it is usable only while this installation
  // lives.
  return CredentialEntry{store_.get(), {std::move(service), std::move(account)}};
}

Result<CredentialEntry, CredentialError> open_credential_entry(CredentialStoreInstallation& installation,
                                                               const std::string& operation) {
  auto entry = installation.credential_store_entry(std::string(config::kCredentialService),
                                                   std::string(config::kCredentialAccount));
  if (!entry) return fail(CredentialError{operation, entry.error()});
  return std::move(entry).value();
}

}  // namespace tessary::credentials
