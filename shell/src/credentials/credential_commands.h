#pragma once
// The page's credential commands: credential_read, credential_write {accessToken}, credential_clear.
// Each answers at once as handled; the argument is read on the asynchronous runtime and the store is
// called on a blocking thread. Failures reach the page as {"message":…,"operation":…}.
#include <memory>

#include "credential_entry.h"
#include "framework/ipc.h"

namespace tessary::credentials {

// The platform's store, installed on the first credential command of the process.
std::shared_ptr<CredentialStoreInstallation> process_credential_store();

void credential_read(framework::Responder responder, std::shared_ptr<CredentialStoreInstallation> store);
void credential_write(framework::InvokeRequest request, framework::Responder responder,
                      std::shared_ptr<CredentialStoreInstallation> store);
void credential_clear(framework::Responder responder, std::shared_ptr<CredentialStoreInstallation> store);

}  // namespace tessary::credentials
