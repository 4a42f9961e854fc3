#pragma once
// A new empty folder under the system's temporary folder, removed with everything in it at the end.
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace tessary::testing {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix = "tessary-test") {
    std::random_device random;
    for (;;) {
      path_ = std::filesystem::temp_directory_path() / (prefix + "-" + std::to_string(random()));
      if (std::filesystem::create_directory(path_)) break;
    }
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // UTF-8, with "/" between the parts this adds.
  std::string path() const {
    const auto text = path_.u8string();
    return {text.begin(), text.end()};
  }
  std::string file(const std::string& name) const { return path() + "/" + name; }

 private:
  std::filesystem::path path_;
};

}  // namespace tessary::testing
