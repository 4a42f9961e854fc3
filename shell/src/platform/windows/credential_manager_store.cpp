// The credential store over the Windows Credential Manager: one generic credential per name, target
// "<account>.<service>", the secret as UTF-16LE without a terminating zero, enterprise persistence.
#include <windows.h>
// wincred.h needs windows.h first.
#include <sodium.h>
#include <wincred.h>

#include "base/owned.h"
#include "platform/credential_store.h"
#include "platform/windows/wide_text.h"

namespace tessary::platform {
namespace {

// The system's copy of the secret is wiped before it goes back.
void wipe_and_free(CREDENTIALW* credential) {
  if (credential->CredentialBlob) sodium_memzero(credential->CredentialBlob, credential->CredentialBlobSize);
  CredFree(credential);
}
using CredentialPtr = Owned<CREDENTIALW, wipe_and_free>;

StoreError store_error(DWORD code) {
  const auto kind = code == ERROR_NO_SUCH_LOGON_SESSION ? StoreError::Kind::Unavailable : StoreError::Kind::Failed;
  return StoreError{kind, windows::windows_error_text(code)};
}

// nullptr with ERROR_NOT_FOUND when there is none; nullptr with another code on failure.
CredentialPtr read_credential(const std::wstring& target, DWORD& code) {
  CREDENTIALW* raw = nullptr;
  if (!CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &raw)) {
    code = GetLastError();
    return nullptr;
  }
  code = ERROR_SUCCESS;
  return CredentialPtr(raw);
}

class CredentialManagerStore final : public CredentialStore {
 public:
  SecretEncoding encoding() const override { return SecretEncoding::Utf16Le; }

  StoreResult<std::optional<SecretBytes>> read(const CredentialName& name) override {
    DWORD code = 0;
    auto credential = read_credential(windows::to_wide(name.target()), code);
    if (!credential) {
      if (code == ERROR_NOT_FOUND) return std::optional<SecretBytes>();
      return fail(store_error(code));
    }
    const auto* blob = credential->CredentialBlob;
    return std::optional<SecretBytes>(SecretBytes(blob, blob + credential->CredentialBlobSize));
  }

  StoreResult<void> write(const CredentialName& name, std::span<const std::uint8_t> secret) override {
    const auto target = windows::to_wide(name.target());
    // An existing credential keeps its user name, alias and comment; anything else gets ours.
    std::wstring user_name = windows::to_wide(name.account), alias, comment;
    DWORD code = 0;
    if (auto existing = read_credential(target, code)) {
      user_name = existing->UserName ? existing->UserName : L"";
      alias = existing->TargetAlias ? existing->TargetAlias : L"";
      comment = existing->Comment ? existing->Comment : L"";
    }
    SecretBytes blob(secret.begin(), secret.end());
    CREDENTIALW credential{};
    credential.Type = CRED_TYPE_GENERIC;
    credential.TargetName = const_cast<wchar_t*>(target.c_str());
    credential.UserName = const_cast<wchar_t*>(user_name.c_str());
    credential.TargetAlias = const_cast<wchar_t*>(alias.c_str());
    credential.Comment = const_cast<wchar_t*>(comment.c_str());
    credential.CredentialBlobSize = static_cast<DWORD>(blob.size());
    credential.CredentialBlob = blob.data();
    credential.Persist = CRED_PERSIST_ENTERPRISE;
    if (!CredWriteW(&credential, 0)) return fail(store_error(GetLastError()));
    return {};
  }

  StoreResult<void> remove(const CredentialName& name) override {
    if (!CredDeleteW(windows::to_wide(name.target()).c_str(), CRED_TYPE_GENERIC, 0)) {
      const DWORD code = GetLastError();
      if (code != ERROR_NOT_FOUND) return fail(store_error(code));
    }
    return {};
  }
};

}  // namespace

Result<std::unique_ptr<CredentialStore>> make_platform_credential_store() {
  return std::unique_ptr<CredentialStore>(std::make_unique<CredentialManagerStore>());
}

}  // namespace tessary::platform
