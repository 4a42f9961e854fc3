#pragma once
// The paths the save dialog returned: the only paths the file-writing plugin writes. Shared by the two
// plugins; both use it on the main thread only.
#include <memory>
#include <set>
#include <string>

namespace tessary {

class ChosenPaths {
 public:
  void allow(std::string path) { paths_.insert(std::move(path)); }
  bool allows(const std::string& path) const { return paths_.contains(path); }

 private:
  std::set<std::string> paths_;
};

}  // namespace tessary
