// The Credential Manager store against Wine's real one: the stored form, the round trip and the
// replacement rules. The limits and texts above the store are common code, tested elsewhere.
#include <windows.h>
// wincred.h needs windows.h first.
#include <gtest/gtest.h>
#include <wincred.h>

#include "platform/credential_store.h"
#include "platform/windows/wide_text.h"
#include "windows/test_names.h"

namespace tessary::platform {
namespace {

// Each test gets the platform's real store and a credential name with a fresh suffix, so tests
// stay apart from one another and from anything left in Wine's credential vault by earlier runs.
class CredentialManagerStore : public ::testing::Test {
 protected:
  void SetUp() override {
    auto made = make_platform_credential_store();
    ASSERT_TRUE(made);
    store = std::move(made).value();
    name = CredentialName{"Tessary Desktop", "tessary-access-token:test-" + testing::unique_suffix()};
  }
  // The result is ignored because a test may already have removed the credential or never written
  // it. Removing a name that holds nothing also succeeds, as the round-trip test shows.
  void TearDown() override { (void)store->remove(name); }

  std::unique_ptr<CredentialStore> store;
  CredentialName name;
};

// The secret has zero bytes inside it, so comparing whole blobs shows whether every byte is kept,
// including those after a zero.
const std::vector<std::uint8_t> kSecret = {'t', 0, 'o', 0, 'k', 0, ' ', 0, 0x2D, 0x4E};

TEST_F(CredentialManagerStore, StoresAGenericEnterpriseCredentialNamedAccountDotService) {
  EXPECT_EQ(store->encoding(), SecretEncoding::Utf16Le);
  ASSERT_TRUE(store->write(name, kSecret));

  CREDENTIALW* raw = nullptr;
  // The credential is read back with the system call under the target the store itself computes,
  // so this checks the stored form and not only the store's own round trip.
  ASSERT_TRUE(CredReadW(windows::to_wide(name.target()).c_str(), CRED_TYPE_GENERIC, 0, &raw));
  EXPECT_EQ(raw->Type, static_cast<DWORD>(CRED_TYPE_GENERIC));
  EXPECT_EQ(raw->Persist, static_cast<DWORD>(CRED_PERSIST_ENTERPRISE));
  EXPECT_EQ(windows::to_utf8(raw->UserName), name.account);
  EXPECT_EQ(std::vector<std::uint8_t>(raw->CredentialBlob, raw->CredentialBlob + raw->CredentialBlobSize), kSecret);
  // CredReadW allocated the record, so it must go back through CredFree.
  CredFree(raw);
}

TEST_F(CredentialManagerStore, ReadsBackByteForByteAndReplacesOnWrite) {
  // A name with nothing stored is a successful read with an empty optional, not an error.
  auto missing = store->read(name);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->has_value());

  ASSERT_TRUE(store->write(name, kSecret));
  const std::vector<std::uint8_t> second = {'x', 0};
  // A second write to the same name replaces the value instead of failing. The read below must
  // return exactly these two bytes, with nothing left over from the longer first secret.
  ASSERT_TRUE(store->write(name, second));
  auto read = store->read(name);
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->has_value());
  EXPECT_EQ(std::vector<std::uint8_t>((*read)->begin(), (*read)->end()), second);

  ASSERT_TRUE(store->remove(name));
  EXPECT_TRUE(store->remove(name)) << "nothing stored counts as success";
  EXPECT_FALSE(store->read(name)->has_value());
}

// The credential is made directly by the system call, with its own user name, comment and
// local-machine persistence. The store's write must then change the blob and the persistence to
// enterprise, but keep the user name and comment it found.
TEST_F(CredentialManagerStore, KeepsTheUserNameAndCommentOfAnExistingCredential) {
  auto target = windows::to_wide(name.target());
  std::wstring user = L"someone-else", comment = L"made elsewhere";
  std::vector<std::uint8_t> old = {'o', 0};
  CREDENTIALW credential{};
  credential.Type = CRED_TYPE_GENERIC;
  credential.TargetName = target.data();
  credential.UserName = user.data();
  credential.Comment = comment.data();
  credential.CredentialBlobSize = static_cast<DWORD>(old.size());
  credential.CredentialBlob = old.data();
  credential.Persist = CRED_PERSIST_LOCAL_MACHINE;
  ASSERT_TRUE(CredWriteW(&credential, 0));

  ASSERT_TRUE(store->write(name, kSecret));
  CREDENTIALW* raw = nullptr;
  ASSERT_TRUE(CredReadW(target.c_str(), CRED_TYPE_GENERIC, 0, &raw));
  EXPECT_EQ(std::wstring(raw->UserName), user);
  EXPECT_EQ(std::wstring(raw->Comment), comment);
  EXPECT_EQ(raw->Persist, static_cast<DWORD>(CRED_PERSIST_ENTERPRISE));
  CredFree(raw);
}

}  // namespace
}  // namespace tessary::platform
