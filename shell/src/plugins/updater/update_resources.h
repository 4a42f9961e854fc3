#pragma once
// The updater's handles: an offered update, and the verified package bytes downloaded for it.
#include <atomic>
#include <memory>
#include <vector>

#include "base/bytes.h"
#include "framework/resource_table.h"
#include "update_manifest.h"
#include "update_transfer.h"

namespace tessary::updater {

class UpdateResource final : public framework::Resource {
 public:
  UpdateResource(UpdateManifest manifest, std::string public_key, TransferRules rules, framework::ResourceTable& table)
      : manifest(std::move(manifest)), public_key(std::move(public_key)), rules(std::move(rules)), table_(table) {}

  const UpdateManifest manifest;
  const std::string public_key;  // as configured when the update was found
  const TransferRules rules;

  std::atomic<bool> closed{false};       // read by a running download, which then stops
  std::atomic<bool> downloading{false};  // one download at a time

  // Main thread only: the bytes handles this update produced, freed with it.
  void remember_package(framework::Rid rid) { package_rids_.push_back(rid); }

  void close() override {
    closed = true;
    for (auto rid : package_rids_) table_.close(rid);  // unknown (already closed) rids are harmless
    package_rids_.clear();
  }

 private:
  framework::ResourceTable& table_;
  std::vector<framework::Rid> package_rids_;
};

// Handed out only after the signature verified; never changed afterwards, so an install may read it
// on another thread while the page closes the handle.
class PackageResource final : public framework::Resource {
 public:
  PackageResource(std::shared_ptr<const PackageFile> package, const UpdateResource* owner)
      : package(std::move(package)), owner(owner) {}
  const std::shared_ptr<const PackageFile> package;
  const UpdateResource* const owner;  // identity only, never dereferenced
};

}  // namespace tessary::updater
