#pragma once
// The handle table: numbered resources (rids) the page refers to between commands. Used only on the
// main thread, where every command arrives, so it needs no lock; a resource that is also used by
// worker threads holds its own synchronisation.
#include <cstdint>
#include <map>
#include <memory>

namespace tessary::framework {

using Rid = std::uint32_t;

class Resource {
 public:
  virtual ~Resource() = default;
  // Called once when the page closes the rid (or the table drops it); frees what it holds.
  virtual void close() {}
};

class ResourceTable {
 public:
  Rid add(std::shared_ptr<Resource> resource);

  template <class T>
  std::shared_ptr<T> get(Rid rid) const {
    auto it = entries_.find(rid);
    return it == entries_.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
  }

  // Removes the entry without closing it; the caller takes over.
  std::shared_ptr<Resource> take(Rid rid);

  // Closes and removes; an unknown rid is harmless. Answers whether one was closed.
  bool close(Rid rid);

  // Closes and removes every entry (the page that held them is gone).
  void close_all();

  std::size_t size() const { return entries_.size(); }

 private:
  std::map<Rid, std::shared_ptr<Resource>> entries_;
  Rid next_ = 1;
};

}  // namespace tessary::framework
