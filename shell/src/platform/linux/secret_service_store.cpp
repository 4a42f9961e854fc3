// The credential store over the Secret Service (gnome-keyring, KWallet, ...), through libsecret.
// One item per credential in the default collection: label "<account>.<service>", attributes
// `service` and `account`, the secret as UTF-8 text.
#include <libsecret/secret.h>

#include "base/gobject_ptr.h"
#include "platform/credential_store.h"

namespace tessary::platform {
namespace {

// Builds and checks the two attributes. Stored items also carry the Secret Service's type marker
// "xdg:schema" with this name (the keyring would add a generic one otherwise); lookups match on the
// two attributes alone.
const SecretSchema kAccessTokenSchema = {
    "com.tessary.desktop.Credential",
    SECRET_SCHEMA_DONT_MATCH_NAME,
    {
        {"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
        {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
    },
};

using AttributesPtr = Owned<GHashTable, g_hash_table_unref>;
using SecretValuePtr = Owned<SecretValue, secret_value_unref>;

void free_item_list(GList* list) { g_list_free_full(list, g_object_unref); }
using ItemListPtr = Owned<GList, free_item_list>;

AttributesPtr attributes_for(const CredentialName& name) {
  return AttributesPtr(secret_attributes_build(&kAccessTokenSchema, "service", name.service.c_str(), "account",
                                               name.account.c_str(), nullptr));
}

// Unreachable service, no answer, or a locked collection: the user can fix these (start or unlock
// the keyring); everything else the store reports is a failure of its own.
bool means_unavailable(const GError* error) {
  if (error->domain == SECRET_ERROR) return error->code == SECRET_ERROR_IS_LOCKED;
  if (error->domain == G_DBUS_ERROR) {
    switch (error->code) {
      case G_DBUS_ERROR_SERVICE_UNKNOWN:
      case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
      case G_DBUS_ERROR_NO_SERVER:
      case G_DBUS_ERROR_NO_REPLY:
      case G_DBUS_ERROR_TIMEOUT:
      case G_DBUS_ERROR_TIMED_OUT:
      case G_DBUS_ERROR_DISCONNECTED:
      case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
      case G_DBUS_ERROR_SPAWN_FAILED:
      case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
      case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND: return true;
      default: return false;
    }
  }
  if (error->domain == G_IO_ERROR) {
    return error->code == G_IO_ERROR_CLOSED || error->code == G_IO_ERROR_CONNECTION_CLOSED ||
           error->code == G_IO_ERROR_TIMED_OUT;
  }
  return false;
}

// The item is no longer there: the service forgot it, or its object path is gone from the bus.
bool vanished(const GError* error) {
  if (error->domain == SECRET_ERROR) return error->code == SECRET_ERROR_NO_SUCH_OBJECT;
  return error->domain == G_DBUS_ERROR &&
         (error->code == G_DBUS_ERROR_UNKNOWN_OBJECT || error->code == G_DBUS_ERROR_UNKNOWN_METHOD);
}

std::string describe(const GError* error) {
  GErrorPtr copy(g_error_copy(error));
  g_dbus_error_strip_remote_error(copy.get());  // "GDBus.Error:org...: " says nothing to a reader
  return copy->message;
}

StoreError store_error(GError* raw) {
  GErrorPtr error(raw);
  if (!error) return {StoreError::Kind::Failed, "the Secret Service gave no reason"};
  return {means_unavailable(error.get()) ? StoreError::Kind::Unavailable : StoreError::Kind::Failed,
          describe(error.get())};
}

StoreError locked_error() { return {StoreError::Kind::Unavailable, "the keyring is locked"}; }

// The items of the credential, after asking the desktop to unlock any that are locked (its own
// prompt; where no prompt can be shown they simply stay locked).
StoreResult<ItemListPtr> find_items(SecretService* service, const CredentialName& name, bool load_secrets) {
  auto attributes = attributes_for(name);
  auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK |
                                              (load_secrets ? SECRET_SEARCH_LOAD_SECRETS : 0));
  GError* error = nullptr;
  ItemListPtr items(secret_service_search_sync(service, &kAccessTokenSchema, attributes.get(), flags, nullptr, &error));
  if (error) return fail(store_error(error));
  return items;
}

// New items go to the default collection; a locked one is offered to the desktop for unlocking
// first, as any other keyring client does.
StoreResult<void> unlock_default_collection(SecretService* service) {
  GError* error = nullptr;
  GObjectPtr<SecretCollection> collection(
      secret_collection_for_alias_sync(service, SECRET_COLLECTION_DEFAULT, SECRET_COLLECTION_NONE, nullptr, &error));
  if (error) return fail(store_error(error));
  if (!collection || !secret_collection_get_locked(collection.get())) return {};  // none yet: the store creates it
  GList list = {collection.get(), nullptr, nullptr};
  secret_service_unlock_sync(service, &list, nullptr, nullptr, &error);
  if (error) return fail(store_error(error));
  if (secret_collection_get_locked(collection.get())) return fail(locked_error());
  return {};
}

// libsecret keeps one connection per process and reconnects after a failed attempt, so a keyring
// that starts later is found on the next call.
StoreResult<GObjectPtr<SecretService>> connect() {
  GError* error = nullptr;
  GObjectPtr<SecretService> service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &error));
  if (!service) {
    auto failure = store_error(error);
    failure.kind = StoreError::Kind::Unavailable;  // no bus, or no Secret Service on it
    return fail(std::move(failure));
  }
  return service;
}

class SecretServiceStore final : public CredentialStore {
 public:
  SecretEncoding encoding() const override { return SecretEncoding::Utf8; }

  StoreResult<std::optional<SecretBytes>> read(const CredentialName& name) override {
    auto service = connect();
    if (!service) return fail(std::move(service).error());
    auto items = find_items(service->get(), name, true);
    if (!items) return fail(std::move(items).error());
    bool any_locked = false;
    for (GList* node = items->get(); node; node = node->next) {
      auto* item = static_cast<SecretItem*>(node->data);
      if (secret_item_get_locked(item)) {
        any_locked = true;
        continue;
      }
      SecretValuePtr value(secret_item_get_secret(item));
      if (!value) continue;
      gsize length = 0;
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(secret_value_get(value.get(), &length));
      return std::optional<SecretBytes>(SecretBytes(bytes, bytes + length));
    }
    // Only locked items: the credential exists but cannot be read, which is not "none stored".
    if (any_locked) return fail(locked_error());
    return std::optional<SecretBytes>{};
  }

  StoreResult<void> write(const CredentialName& name, std::span<const std::uint8_t> secret) override {
    auto service = connect();
    if (!service) return fail(std::move(service).error());
    if (auto unlocked = unlock_default_collection(service->get()); !unlocked) return unlocked;
    auto attributes = attributes_for(name);
    // secret_value_new copies into libsecret's own memory, which it wipes when freed.
    SecretValuePtr value(secret_value_new(reinterpret_cast<const gchar*>(secret.data()),
                                          static_cast<gssize>(secret.size()), "text/plain"));
    const auto label = name.target();
    GError* error = nullptr;
    // One call that replaces the secret of the item with these attributes, or creates it.
    if (!secret_service_store_sync(service->get(), &kAccessTokenSchema, attributes.get(), SECRET_COLLECTION_DEFAULT,
                                   label.c_str(), value.get(), nullptr, &error)) {
      return fail(store_error(error));
    }
    return {};
  }

  StoreResult<void> remove(const CredentialName& name) override {
    auto service = connect();
    if (!service) return fail(std::move(service).error());
    // Concurrent clears race over one item: a search or a delete that trips over an item another call
    // has just removed is tried again, so only a credential that stays behind is a failure.
    constexpr int kAttempts = 3;
    for (int attempt = 1;; ++attempt) {
      auto removed = remove_once(service->get(), name);
      if (removed || attempt == kAttempts || removed.error().kind != StoreError::Kind::Failed) return removed;
    }
  }

 private:
  static StoreResult<void> remove_once(SecretService* service, const CredentialName& name) {
    auto items = find_items(service, name, false);
    if (!items) return fail(std::move(items).error());
    // A locked item cannot be deleted; saying so matters, or a sign-out would leave the token behind
    // while reporting success.
    bool any_locked = false;
    for (GList* node = items->get(); node; node = node->next) {
      auto* item = static_cast<SecretItem*>(node->data);
      if (secret_item_get_locked(item)) {
        any_locked = true;
        continue;
      }
      GError* raw = nullptr;
      const bool deleted = secret_item_delete_sync(item, nullptr, &raw);
      GErrorPtr error(raw);
      if (!deleted) {
        // Another clear removed it first: this clear's goal is reached.
        if (vanished(error.get())) continue;
        return fail(store_error(error.release()));
      }
    }
    if (any_locked) return fail(locked_error());
    return {};
  }
};

}  // namespace

Result<std::unique_ptr<CredentialStore>> make_platform_credential_store() {
  return std::unique_ptr<CredentialStore>(std::make_unique<SecretServiceStore>());
}

}  // namespace tessary::platform
