/*
 * Keeps secrets, injected errors, injected throws and a write count in one shared Contents behind
 * a single mutex; copies share that pointer but each keeps its own encoding. Every store operation
 * locks, calls take_failure (which throws first, then returns any injected error), and only then
 * acts on the map. The map is keyed by the name's target.
 */
#pragma once
// A credential store in memory, for the common code's tests. Copies share one set of contents, so a
// test keeps a handle while the installation owns another.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/credential_store.h"

namespace tessary::testing {

class InMemoryCredentialStore : public platform::CredentialStore {
 public:
  explicit InMemoryCredentialStore(platform::SecretEncoding encoding = platform::SecretEncoding::Utf8)
      : contents_(std::make_shared<Contents>()), encoding_(encoding) {}

  platform::SecretEncoding encoding() const override { return encoding_; }

  platform::StoreResult<std::optional<platform::SecretBytes>> read(const platform::CredentialName& name) override {
    std::lock_guard lock(contents_->mutex);
    if (auto failure = take_failure(Operation::Read)) return fail(std::move(*failure));
    auto it = contents_->secrets.find(name.target());
    // A missing entry is a success that holds an empty optional, which keeps it distinct from a
    // failure.
    if (it == contents_->secrets.end()) return std::optional<platform::SecretBytes>{};
    return std::optional<platform::SecretBytes>(it->second);
  }

  platform::StoreResult<void> write(const platform::CredentialName& name,
                                    std::span<const std::uint8_t> secret) override {
    std::lock_guard lock(contents_->mutex);
    // Counted before the failure check, so writes that fail are counted too.
    ++contents_->write_calls;
    if (auto failure = take_failure(Operation::Write)) return fail(std::move(*failure));
    contents_->secrets[name.target()] = platform::SecretBytes(secret.begin(), secret.end());
    return {};
  }

  platform::StoreResult<void> remove(const platform::CredentialName& name) override {
    std::lock_guard lock(contents_->mutex);
    if (auto failure = take_failure(Operation::Remove)) return fail(std::move(*failure));
    contents_->secrets.erase(name.target());
    return {};
  }

  // Keys for the injected failures and throws.
  enum class Operation { Read, Write, Remove };

  // Every call of `operation` fails with `error` from now on (nullopt: succeeds again).
  void fail_with(Operation operation, std::optional<platform::StoreError> error) {
    std::lock_guard lock(contents_->mutex);
    // Setting nullopt leaves an entry whose empty value take_failure passes on, so the operation
    // succeeds.
    contents_->failures[operation] = std::move(error);
  }
  // Every call of `operation` throws, as a broken store client would.
  void throw_on(Operation operation, std::string what) {
    std::lock_guard lock(contents_->mutex);
    // A throw entry is checked before any injected error for the same operation.
    contents_->throws[operation] = std::move(what);
  }

  // Keyed by the credential's target name ("<account>.<service>").
  std::map<std::string, platform::SecretBytes> secrets() const {
    std::lock_guard lock(contents_->mutex);
    // Returns a copy taken under the lock, so callers never share the live map.
    return contents_->secrets;
  }
  // Seeds an entry directly, without touching write_calls or any injected failure.
  void put(const std::string& target, platform::SecretBytes secret) {
    std::lock_guard lock(contents_->mutex);
    contents_->secrets[target] = std::move(secret);
  }
  int write_calls() const {
    std::lock_guard lock(contents_->mutex);
    return contents_->write_calls;
  }

 private:
  struct Contents {
    mutable std::mutex mutex;
    std::map<std::string, platform::SecretBytes> secrets;
    std::map<Operation, std::optional<platform::StoreError>> failures;
    std::map<Operation, std::string> throws;
    int write_calls = 0;
  };

  // Runs with the mutex already held; when it throws, unwinding releases the caller's lock_guard.
  std::optional<platform::StoreError> take_failure(Operation operation) {
    if (auto it = contents_->throws.find(operation); it != contents_->throws.end())
      throw std::runtime_error(it->second);
    if (auto it = contents_->failures.find(operation); it != contents_->failures.end()) return it->second;
    return std::nullopt;
  }

  std::shared_ptr<Contents> contents_;
  // Held per copy rather than in Contents, so two copies can report different encodings over the
  // same secrets.
  platform::SecretEncoding encoding_;
};

}  // namespace tessary::testing
