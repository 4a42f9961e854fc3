/*
 * Hands out handles from a rising counter, skipping 0 and numbers still in use, and closes
 * resources on removal unless taken.
 */
#include "resource_table.h"

namespace tessary::framework {

Rid ResourceTable::add(std::shared_ptr<Resource> resource) {
  while (next_ == 0 || entries_.contains(next_)) ++next_;  // rid 0 is never handed out
  const Rid rid = next_++;
  entries_.emplace(rid, std::move(resource));
  return rid;
}

std::shared_ptr<Resource> ResourceTable::take(Rid rid) {
  auto it = entries_.find(rid);
  if (it == entries_.end()) return nullptr;
  auto resource = std::move(it->second);
  entries_.erase(it);
  return resource;
}

bool ResourceTable::close(Rid rid) {
  auto resource = take(rid);
  if (!resource) return false;
  resource->close();
  return true;
}

void ResourceTable::close_all() {
  // Moving the map out first means any close() that touches the table sees it already empty.
  auto entries = std::move(entries_);
  entries_.clear();
  for (auto& [rid, resource] : entries) resource->close();
}

}  // namespace tessary::framework
